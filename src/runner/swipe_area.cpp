/*
 * Turns pointer input into game events: the first press starts the game, and drags go out as swipe
 * deltas.
 */
#include "runner/swipe_area.h"

#include <glm/geometric.hpp>

#include "core/events/event_manager.h"

namespace runner {

void SwipeArea::OnCreated() {
    isFirstTouch = true;
}

void SwipeArea::OnPointerDown(engine::PointerEventData&) {
    if (!isFirstTouch) return;
    isFirstTouch = false;
    EventManager::Raise(EVENT_TYPE::START_GAME, this);
}

void SwipeArea::OnBeginDrag(engine::PointerEventData& event) {
    lastTouched = event.position;
}

void SwipeArea::OnDrag(engine::PointerEventData& event) {
    const glm::vec2 delta = lastTouched - event.position;
    // Small moves add up, since lastTouched stays put until an event goes out; the delta points
    // against the drag.
    if (glm::length(delta) <= DRAG_THRESHOLD) return;
    EventManager::Raise(EVENT_TYPE::ON_SWIPE_INPUT, this, delta);
    lastTouched = event.position;
}

}  // namespace runner
