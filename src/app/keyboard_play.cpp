/*
 * Turns play keys into drags on the active swipe area or a press on a UI button. Key only records
 * whether a reshape key is held and OnFrame turns that into movement, while a confirm press acts
 * at once. Scene objects are looked up anew each time, so no pointer to one is kept between calls.
 */
#include "app/keyboard_play.h"

#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_button.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "level/swipe_area.h"

namespace app {
namespace {

// Null when no swipe area is active, which both callers must check.
level::SwipeArea* ActiveSwipeArea(engine::Engine& engine) {
    std::vector<level::SwipeArea*> areas;
    engine.Scenes().FindObjectsOfType(areas);
    for (level::SwipeArea* area : areas) {
        if (area->Object().ActiveInHierarchy()) return area;
    }
    return nullptr;
}

}  // namespace

void KeyboardPlay::Key(engine::Engine& engine, engine::PlayKey key, bool pressed) {
    switch (key) {
        case engine::PlayKey::Taller:
            tallerHeld_ = pressed;
            break;
        case engine::PlayKey::Flatter:
            flatterHeld_ = pressed;
            break;
        case engine::PlayKey::Confirm:
            if (pressed) Confirm(engine);
            break;
    }
}

void KeyboardPlay::ReleaseAll() {
    tallerHeld_ = false;
    flatterHeld_ = false;
}

void KeyboardPlay::OnFrame(engine::Engine& engine) {
    // Neither key held, or both: opposite drags cancel out.
    if (tallerHeld_ == flatterHeld_) return;
    // Scaled by frame time to keep the speed independent of the frame rate: a frame of 0.02 s
    // drags 1000 * 0.02 = 20 pixels.
    const float step = RESHAPE_PIXELS_PER_SECOND * engine.DeltaTime();
    if (step <= 0.0f) return;
    level::SwipeArea* area = ActiveSwipeArea(engine);
    // A finger moving up makes the runner taller; the swipe payload points against the finger.
    if (area != nullptr) area->Reshape({0.0f, tallerHeld_ ? -step : step});
}

void KeyboardPlay::Confirm(engine::Engine& engine) {
    std::vector<engine::UiButton*> buttons;
    engine.Scenes().FindObjectsOfType(buttons);
    // The newest main button that can be pressed: a popup is made after the screen it covers.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        engine::UiButton* button = *it;
        if (!button->isDefault || !button->Object().ActiveInHierarchy() || !button->IsInteractable())
            continue;
        const engine::RectTransform* rect = button->GetComponent<engine::RectTransform>();
        // Without a canvas there is no screen position to press, so the search goes on to the next
        // older button.
        if (rect == nullptr || rect->GetCanvas() == nullptr) continue;
        const glm::vec2 centre = rect->ScreenCenter();
        pointer_.Send(engine::PointerInput{engine::PointerAction::Down, 0, centre});
        pointer_.Send(engine::PointerInput{engine::PointerAction::Up, 0, centre});
        // One key press reaches one button at most, and the level's first touch only when no
        // button took it.
        return;
    }
    if (level::SwipeArea* area = ActiveSwipeArea(engine)) area->Touch();
}

}  // namespace app
