#include "level/swipe_area.h"

#include <glm/geometric.hpp>

#include "core/events/event_manager.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_object.h"
#include "engine/scene/scene_object.h"

namespace level {

void SwipeArea::OnCreated() {
    isFirstTouch = true;
}

void SwipeArea::OnPointerDown(engine::PointerEventData&) {
    if (!isFirstTouch) return;
    isFirstTouch = false;
    EventManager::Raise<EVENT_TYPE::START_GAME>(this);
}

void SwipeArea::OnBeginDrag(engine::PointerEventData& event) {
    lastTouched = event.position;
}

void SwipeArea::OnDrag(engine::PointerEventData& event) {
    const glm::vec2 delta = lastTouched - event.position;
    if (glm::length(delta) <= DRAG_THRESHOLD) return;
    EventManager::Raise<EVENT_TYPE::ON_SWIPE_INPUT>(this, delta);
    lastTouched = event.position;
}

SwipeArea& CreateSwipeArea(engine::SceneObject& parent) {
    engine::SceneObject& object = engine::CreateStretchedUiObject(parent, "SwipeArea");
    auto& image = object.AddComponent<engine::UiImage>();
    image.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    image.raycastTarget = true;
    return object.AddComponent<SwipeArea>();
}

}  // namespace level
