#pragma once

#include "engine/scene/component.h"
#include "engine/world/world_context.h"

namespace engine {

// Marks its object's subtree as drawn elsewhere: while it is active, the world pass leaves out
// every renderer, sprite and particle emitter at or below the object. A canvas carries one and
// draws the 3D objects placed under it in its own pass.
class WorldPassExclusion : public Component {
public:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    WorldMembership world_;
    bool registered_ = false;
};

}  // namespace engine
