/*
 * Fades the scene loading screen in and out through one panel chosen by the change effect. FadeIn
 * selects the panel and FadeOut reuses that choice, so FadeIn comes first. Each frame then
 * advances the running fade through StepFade, which runs the stored action at its end.
 */
#include "core/ui/ui_scene_loading.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace core {

void UISceneLoading::OnCreated() {
    SetAllPanelsActive(false);
}

void UISceneLoading::SetAllPanelsActive(bool active) {
    for (const auto& panel : PanelsGroupChangeEffect) {
        // Handles whose panel is gone are skipped.
        if (FadePanel* alive = panel.Get()) alive->Object().SetActive(active);
    }
}

void UISceneLoading::FadeIn(SceneType, SceneChangeEffect effect, Action onEventFadeInEnd,
                            glm::vec4 fadeColor) {
    currentChangeEffect = effect;
    const int index = static_cast<int>(effect);
    // An effect without a panel gives an empty handle: with two panels, value 2 is out of range.
    // The fade-in still takes its time and runs its action, since StepFade accepts a null panel.
    currentPanel = index >= 0 && index < static_cast<int>(PanelsGroupChangeEffect.size())
                       ? PanelsGroupChangeEffect[static_cast<std::size_t>(index)]
                       : engine::Handle<FadePanel>();
    // Hides the previous effect's panel before the chosen one is shown.
    SetAllPanelsActive(false);
    if (FadePanel* panel = currentPanel.Get()) panel->Object().SetActive(true);

    fadeInTime = FadeInDefaultTimes;
    fadeOutTime = FadeOutDefaultTimes;

    Object().SetActive(true);
    if (FadePanel* tint = ImageColorFade.Get()) tint->SetColor(fadeColor);
    fadeDeltaTime = 0.0f;
    if (FadePanel* panel = currentPanel.Get()) panel->SetAlpha(0.0f);
    CurFadeState = FadeState::FadeIn;
    OnCompleteFadeIn = std::move(onEventFadeInEnd);
}

void UISceneLoading::FadeOut(Action onEventFadeOutEnd) {
    fadeDeltaTime = 0.0f;
    FadePanel* panel = currentPanel.Get();
    if (panel != nullptr) panel->SetAlpha(1.0f);
    CurFadeState = FadeState::FadeOut;
    OnCompleteFadeOut = std::move(onEventFadeOutEnd);
    if (panel == nullptr) CurFadeState = FadeState::None;
}

void UISceneLoading::OnFrame() {
    if (CurFadeState == FadeState::None) return;
    const float duration = CurFadeState == FadeState::FadeIn ? fadeInTime : fadeOutTime;
    StepFade(CurFadeState, fadeDeltaTime, duration, GetEngine().DeltaTime(), currentPanel.Get(), Object(),
             OnCompleteFadeIn, OnCompleteFadeOut);
}

}  // namespace core
