/*
 * Raises ON_PLAYER_PASS when the pass state accepts the tag of what entered; a refused touch
 * raises nothing.
 */
#include "track/pass.h"

#include "core/events/event_manager.h"
#include "engine/scene/scene_object.h"

namespace track {

void Pass::OnTriggerEnter(engine::Component& other) {
    if (!state_.OnTriggerEnter(other.Object().Tag())) return;
    core::EventManager::Raise<core::EVENT_TYPE::ON_PLAYER_PASS>(this);
}

}  // namespace track
