/*
 * Moves the page strip with the pointer and settles it on a page. A drag records where strip and
 * pointer started, shifts the strip from there, and on release picks the page, announces it
 * through SetPage and tweens the strip to that page's resting place.
 */
#include "runner/shop/pagination_ui.h"

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "runner/shop/page_math.h"
#include "runner/ui_tweens/ui_graphics.h"

namespace runner::shop {

void PaginationUI::SetPage(int page) {
    page_ = ClampPage(page);
    for (size_t i = 0; i < icons.size(); ++i) {
        if (engine::SceneObject* icon = icons[i].Get()) {
            ui::SetImageColor(*icon, static_cast<int>(i) == page_ ? iconActivedColor : iconDeactivedColor);
        }
    }
    core::EventManager::Raise<core::EVENT_TYPE::SET_PAGE>(this, page_);
}

void PaginationUI::OnBeginDrag(engine::PointerEventData& event) {
    dragging_ = interactable;
    if (!dragging_) return;
    // A settle tween still running would keep writing the position and pull the strip away from
    // the finger.
    GetEngine().Tweens().Kill(settle_);
    originPos = ui::GetAnchoredPosition(Object());
    lastTouched = event.position;
}

void PaginationUI::OnDrag(engine::PointerEventData& event) {
    if (!interactable || !dragging_) return;
    // The pointer moves in screen pixels, the strip in canvas units: converting keeps the strip
    // under the finger whatever the screen's size.
    const float moved = (lastTouched.x - event.position.x) * ui::CanvasUnitsPerPixel(Object());
    // Measured from the drag's start rather than added up per event, so rounding does not
    // accumulate and the strip moves sideways only.
    ui::SetAnchoredPosition(Object(), originPos - glm::vec2(moved, 0.0f));
}

void PaginationUI::OnEndDrag(engine::PointerEventData& event) {
    if (!interactable || !dragging_) return;
    dragging_ = false;
    const float dragX = ui::GetAnchoredPosition(Object()).x - originPos.x;
    // SetPage comes first because the tween below reads the page_ it has clamped.
    SetPage(PageAfterDrag(page_, dragX, width, event.delta.x));
    settle_ = ui::TweenAnchoredAxis(Object(), 0, StripXForPage(page_, width), 0.35f, engine::Ease::OutQuart);
}

}  // namespace runner::shop
