#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/world/world_sprite.h"

namespace level {

// The ring that grows and fades where the runner slipped through a wall. It stops changing once
// invisible; the pool takes it back with everything else at the next scene load.
class PositiveEffect : public engine::Component {
public:
    static constexpr glm::vec4 START_COLOR{1.0f, 1.0f, 0.6f, 0.8f};
    static constexpr float GROWTH = 2.3f;
    static constexpr float LERP_FACTOR = 0.12f;
    static constexpr float FADE_PER_STEP = 0.05f;

    // Starts from the local scale the level director has just given it.
    void Init();

    engine::WorldSprite* spriteRenderer() const { return spriteRenderer_.Get(); }
    const glm::vec3& startScale() const { return startScale_; }

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    engine::Handle<engine::WorldSprite> spriteRenderer_;
    glm::vec3 startScale_{1.0f};
};

// Puts a reused effect back to unit scale whenever it goes back to the pool.
class EffectDespawn : public engine::Component {
protected:
    void OnDeactivated() override;
};

}  // namespace level
