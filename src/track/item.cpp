/*
 * Carries a pick-up from activation to collection. Activation sets the base height before the bob
 * starts, because the bob reads that height as its lower end. A touch that the item's state
 * accepts raises the item's event and then deactivates the object.
 */
#include "track/item.h"

#include "core/events/event_manager.h"
#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "track/item_float.h"

namespace track {

void Item::OnTriggerEnter(engine::Component& other) {
    if (!state_.OnTriggerEnter(other.Object().Tag())) return;
    // Raised before the object is deactivated, so listeners are handed an item that has not yet
    // been hidden.
    core::EventManager::RaiseNamedByData(onEventType(), this);
    Object().SetActive(false);
}

void Item::OnActivated() {
    GetTransform().SetLocalPosition({0.0f, state_.OnActivatedHeight(), 0.0f});
    StartFloating();
}

void Item::OnDestroyed() {
    StopSequence(floating_);
}

void Item::StartFloating() {
    floating_ = StartSequence(Floating());
}

engine::Sequence Item::Floating() {
    // Read once and reused, so the bob cannot creep: a booster at 2.0 moves between 2.0 and 2.1.
    const float y0 = GetTransform().LocalPosition().y;
    engine::TweenSystem& tweens = GetEngine().Tweens();
    for (;;) {
        tweens.LocalMoveY(GetTransform(), y0 + item_float::FLOAT_RISE, item_float::HALF_PERIOD)
            .SetEase(engine::Ease::InOutSine);
        // Waits as long as the tween lasts, so the two halves follow each other instead of pulling
        // against one another.
        co_await engine::Seconds(item_float::HALF_PERIOD);
        tweens.LocalMoveY(GetTransform(), y0, item_float::HALF_PERIOD).SetEase(engine::Ease::InOutSine);
        co_await engine::Seconds(item_float::HALF_PERIOD);
    }
}

void Booster::OnCreated() {
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace track
