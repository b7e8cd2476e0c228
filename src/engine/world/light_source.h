#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/world/world_context.h"

namespace engine {

enum class LightKind { Directional, Point };

// A light on an object: a sun shining along the object's forward axis, or a point light at its
// position. The first active directional light is the sun of the world pass.
class LightSource : public Component {
public:
    LightSource() = default;
    explicit LightSource(LightKind kind) : kind(kind) {}

    LightKind kind = LightKind::Directional;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // point lights only

    void OnActivated() override;
    void OnDeactivated() override;

private:
    WorldMembership world_;
    int slot_ = -1;
};

}  // namespace engine
