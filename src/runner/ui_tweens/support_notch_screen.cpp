#include "runner/ui_tweens/support_notch_screen.h"

#include "core/ui/ui_manager.h"
#include "runner/ui_tweens/ui_graphics.h"

namespace runner::ui {

bool IsNotchScreen() {
    // Existing, not Instance: a layout should not start the UI manager (and its SDKs) by itself.
    const core::UIManager* manager = core::UIManager::Existing();
    return manager != nullptr && manager->IsNotchScreen();
}

void SupportNotchScreenAnchoredPosition::OnFirstActive() {
    if (!recorded_) {
        orgAnchoredPosition = GetAnchoredPosition(Object());
        recorded_ = true;
    }
    if (IsNotchScreen()) SetAnchoredPosition(Object(), SetPosition(GetAnchoredPosition(Object())));
}

void SupportNotchScreenCanvasScaler::OnFirstActive() {
    if (!recorded_) {
        orgMathWidthOrHeight = GetCanvasMatch(Object());
        recorded_ = true;
    }
    if (IsNotchScreen()) SetCanvasMatch(Object(), SetValue());
}

}  // namespace runner::ui
