/*
 * Runs one icon through a coroutine: OnCreated stores the target, starts Scatter and returns the
 * seconds until arrival without waiting for it. Scatter launches tweens and spaces them with
 * separate timed waits, so a tween's length and the wait beside it must be changed together.
 */
#include "level/jewel_icon.h"

#include <glm/vec3.hpp>

#include "core/events/event_manager.h"
#include "engine/anim/tween_system.h"
#include "engine/base/random.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace level {
namespace {

constexpr float SCATTER_RADIUS = 200.0f;
constexpr float LANDING_JITTER = 10.0f;
constexpr float DELAY = 1.0f;

}  // namespace

float JewelIcon::OnCreated(engine::SceneObject& target) {
    target_ = target.GetHandle();
    const float r1 = engine::Random::Range(0.1f, 0.2f);
    const float duration = engine::Random::Range(0.2f, r1);
    StartSequence(Scatter(DELAY, duration));
    // Equals the waits in Scatter up to the raise: 0.05 + 1.0 + (duration - 0.05), so a duration
    // of 0.15 gives 1.15 seconds.
    return duration + DELAY;
}

engine::Sequence JewelIcon::Scatter(float delay, float duration) {
    engine::TweenSystem& tweens = GetEngine().Tweens();
    engine::Transform& transform = GetTransform();

    const glm::vec2 offset = engine::Random::InsideUnitCircle() * SCATTER_RADIUS;
    tweens.LocalMove(transform, transform.LocalPosition() + glm::vec3(offset, 0.0f), delay + 0.05f)
        .SetEase(engine::Ease::OutCirc);
    tweens.Scale(transform, glm::vec3(engine::Random::Range(0.9f, 1.1f)), 0.05f)
        .SetEase(engine::Ease::InQuad);
    co_await engine::Seconds(0.05f);

    tweens.Scale(transform, glm::vec3(engine::Random::Range(0.75f, 0.8f)), 0.05f)
        .SetEase(engine::Ease::OutQuart);
    co_await engine::Seconds(delay);

    // Looked up only after the wait, so the target's current place counts; if it is gone, the icon
    // settles around where it already is.
    glm::vec3 landing = transform.LocalPosition();
    if (engine::SceneObject* target = target_.Get()) landing = target->GetTransform().LocalPosition();
    const float jitterX = engine::Random::InsideUnitCircle().x;
    const float jitterY = engine::Random::InsideUnitCircle().y;
    tweens.LocalMove(transform, landing + LANDING_JITTER * glm::vec3(jitterX, jitterY, 0.0f), duration)
        .SetEase(engine::Ease::OutQuad);
    co_await engine::Seconds(duration - 0.05f);

    // Starts 0.05 s before the flight ends and outlasts it by 0.05 s, hence the last wait before
    // switching off.
    tweens.Scale(transform, glm::vec3(0.0f), 0.1f).SetEase(engine::Ease::OutQuart);
    core::EventManager::Raise<core::EVENT_TYPE::MONEY_UI_POP>(this);
    co_await engine::Seconds(0.1f);

    Object().SetActive(false);
}

}  // namespace level
