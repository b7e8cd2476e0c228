#include "level/swipe_area.h"

#include <glm/geometric.hpp>

#include "core/events/event_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_object.h"
#include "engine/scene/scene_object.h"

namespace level {

void SwipeArea::OnCreated() {
    isFirstTouch = true;
}

void SwipeArea::OnPointerDown(engine::PointerEventData&) {
    Touch();
}

void SwipeArea::Reshape(glm::vec2 delta) {
    core::EventManager::Raise<core::EVENT_TYPE::ON_SWIPE_INPUT>(this, delta);
}

void SwipeArea::Touch() {
    if (!isFirstTouch) return;
    isFirstTouch = false;
    core::EventManager::Raise<core::EVENT_TYPE::START_GAME>(this);
}

glm::vec2 SwipeArea::ToReference(glm::vec2 screenPixels) const {
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    // Outside a canvas there is no screen to measure against: pixels are taken as they come.
    if (canvas == nullptr) return screenPixels;
    return canvas->ScreenToCanvas(screenPixels) * REFERENCE_PIXELS_PER_CANVAS_UNIT;
}

void SwipeArea::OnBeginDrag(engine::PointerEventData& event) {
    // The UI layer starts a drag only some way from the press; that way is part of the drag, as
    // a phone's finger would have it.
    lastTouched = ToReference(event.pressPosition);
}

void SwipeArea::OnDrag(engine::PointerEventData& event) {
    const glm::vec2 position = ToReference(event.position);
    const glm::vec2 delta = lastTouched - position;
    if (glm::length(delta) <= DRAG_THRESHOLD) return;
    core::EventManager::Raise<core::EVENT_TYPE::ON_SWIPE_INPUT>(this, delta);
    lastTouched = position;
}

SwipeArea& CreateSwipeArea(engine::SceneObject& parent) {
    engine::SceneObject& object = engine::CreateStretchedUiObject(parent, "SwipeArea");
    auto& image = object.AddComponent<engine::UiImage>();
    image.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    // The image is invisible but must still take raycasts for the component to get pointer events.
    image.raycastTarget = true;
    return object.AddComponent<SwipeArea>();
}

}  // namespace level
