#include "core/ui/ui_modal_loading.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

void UIModalLoading::FadeIn(Action onEventFadeInEnd) {
    fadeDeltaTime = 0.0f;
    if (FadePanel* panel = PanelObject.Get()) panel->SetAlpha(0.0f);
    CurFadeState = FadeState::FadeIn;
    OnCompleteFadeIn = std::move(onEventFadeInEnd);
    Object().SetActive(true);
}

void UIModalLoading::FadeOut(Action onEventFadeOutEnd) {
    fadeDeltaTime = 0.0f;
    if (FadePanel* panel = PanelObject.Get()) panel->SetAlpha(1.0f);
    CurFadeState = FadeState::FadeOut;
    OnCompleteFadeOut = std::move(onEventFadeOutEnd);
}

void UIModalLoading::OnFrame() {
    if (CurFadeState == FadeState::None) return;
    const float duration = CurFadeState == FadeState::FadeIn ? FadeInTimes : FadeOutTimes;
    const float opacity = AdvanceFade(CurFadeState, fadeDeltaTime, duration, GetEngine().DeltaTime());
    if (FadePanel* panel = PanelObject.Get()) panel->SetAlpha(opacity);
    if (CurFadeState == FadeState::FadeIn && opacity == 1.0f) {
        CurFadeState = FadeState::None;
        if (Action done = OnCompleteFadeIn) done();
    } else if (CurFadeState == FadeState::FadeOut && opacity == 0.0f) {
        Object().SetActive(false);
        CurFadeState = FadeState::None;
        if (Action done = OnCompleteFadeOut) done();
    }
}
