/*
 * Runs the wait overlay's fades: a call resets the clock and the panel's opacity, then each frame
 * advances the fade until StepFade clears the state.
 */
#include "core/ui/ui_modal_loading.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace core {

void UIModalLoading::FadeIn(Action onEventFadeInEnd) {
    fadeDeltaTime = 0.0f;
    if (FadePanel* panel = PanelObject.Get()) panel->SetAlpha(0.0f);
    CurFadeState = FadeState::FadeIn;
    OnCompleteFadeIn = std::move(onEventFadeInEnd);
    // StepFade deactivates this object after a fade-out, so a fade-in must activate it again.
    Object().SetActive(true);
}

void UIModalLoading::FadeOut(Action onEventFadeOutEnd) {
    fadeDeltaTime = 0.0f;
    if (FadePanel* panel = PanelObject.Get()) panel->SetAlpha(1.0f);
    CurFadeState = FadeState::FadeOut;
    OnCompleteFadeOut = std::move(onEventFadeOutEnd);
}

void UIModalLoading::OnFrame() {
    // Leaves a finished overlay's opacity untouched.
    if (CurFadeState == FadeState::None) return;
    const float duration = CurFadeState == FadeState::FadeIn ? FadeInTimes : FadeOutTimes;
    StepFade(CurFadeState, fadeDeltaTime, duration, GetEngine().DeltaTime(), PanelObject.Get(), Object(),
             OnCompleteFadeIn, OnCompleteFadeOut);
}

}  // namespace core
