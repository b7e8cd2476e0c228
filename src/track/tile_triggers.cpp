/*
 * Reports contact with corner and goal tiles as events, once a test of the other object's tag lets
 * the contact through.
 */
#include "track/tile_triggers.h"

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "track/ground.h"

namespace track {

void Corner::Raise(engine::Component& other) {
    if (!CornerRaises(other.Object().Tag())) return;
    const Ground* ground = GetComponent<Ground>();
    // The heading sent comes from the Ground on the same object; without one there is nothing to
    // send.
    if (ground == nullptr) return;
    core::EventManager::Raise<core::EVENT_TYPE::ON_ENTER_CORNER>(this, ground->GetGroundDirection());
}

void Corner::OnDeactivated() {
    GetEngine().Destroy(*this);
}

void GoalPoint::OnTriggerEnter(engine::Component& other) {
    if (!state_.OnTriggerEnter(other.Object().Tag())) return;
    core::EventManager::Raise<core::EVENT_TYPE::ON_ENTER_GOAL>(this);
}

void GoalPoint::OnDeactivated() {
    GetEngine().Destroy(*this);
}

}  // namespace track
