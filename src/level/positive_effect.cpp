/*
 * Grows and fades a ring in fixed physics steps, starting when Init records the scale and resets
 * the colour; a second component restores unit scale on deactivation.
 */
#include "level/positive_effect.h"

#include <glm/common.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace level {

void PositiveEffect::OnCreated() {
    if (auto* sprite = Object().GetComponentInChildren<engine::WorldSprite>(true)) {
        spriteRenderer_ = engine::Handle<engine::WorldSprite>(*sprite);
    }
}

void PositiveEffect::Init() {
    startScale_ = GetTransform().LocalScale();
    if (engine::WorldSprite* sprite = spriteRenderer_.Get()) sprite->color = START_COLOR;
}

void PositiveEffect::OnPhysicsStep() {
    engine::WorldSprite* sprite = spriteRenderer_.Get();
    // The alpha steps down by 0.05 from 0.8: float residue must not end the fade a step early.
    if (sprite == nullptr || sprite->color.a < -1e-4f) return;
    engine::Transform& transform = GetTransform();
    // Each step covers 12% of what is left: from scale 1 the first gives 1 + 0.12 * 1.3 = 1.156.
    // The fade allows 17 steps, so growth stops near 2.15, short of 2.3.
    transform.SetLocalScale(glm::mix(transform.LocalScale(), startScale_ * GROWTH, LERP_FACTOR));
    sprite->color.a -= FADE_PER_STEP;
}

void EffectDespawn::OnDeactivated() {
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace level
