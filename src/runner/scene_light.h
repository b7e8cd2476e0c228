#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "engine/world/world_context.h"

namespace runner {

// The game scene's ambient light and fog. The world's light outlives scenes, so the light from
// before is put back when the last game scene goes and other scenes keep their own look.
class SceneLight : public engine::Component {
public:
    explicit SceneLight(engine::WorldLighting lighting) : lighting_(lighting) {}

    void OnCreated() override;
    void OnDestroyed() override;

    // Pastel ambient low enough that a tile top under the sun shows its colour as authored instead
    // of bleaching towards white.
    static engine::WorldLighting GameLighting();

private:
    SceneLight* NewestOtherOfThisEngine() const;

    engine::WorldLighting lighting_;
    std::optional<engine::WorldLighting> previous_;
};

}  // namespace runner
