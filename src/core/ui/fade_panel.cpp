/*
 * Computes fade opacity from elapsed time, shows it on a panel and finishes the fade when an end
 * value is reached.
 */
#include "core/ui/fade_panel.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/ui_image.h"
#include "engine/scene/scene_object.h"

namespace core {

float AdvanceFade(FadeState state, float& fadeDeltaTime, float duration, float frameTime) {
    // Clamping makes the end exact: 0.3 s elapsed plus a 0.2 s frame over 0.4 s gives 0.4, so
    // progress is exactly 1. StepFade's equality tests rely on that. A zero duration finishes in
    // one step.
    fadeDeltaTime = std::min(fadeDeltaTime + frameTime, duration);
    const float progress = duration > 0.0f ? fadeDeltaTime / duration : 1.0f;
    return state == FadeState::FadeOut ? 1.0f - progress : progress;
}

void StepFade(FadeState& state, float& fadeDeltaTime, float duration, float frameTime, FadePanel* panel,
              engine::SceneObject& screen, const std::function<void()>& onFadedIn,
              const std::function<void()>& onFadedOut) {
    const float opacity = AdvanceFade(state, fadeDeltaTime, duration, frameTime);
    if (panel != nullptr) panel->SetAlpha(opacity);
    if (state == FadeState::FadeIn && opacity == 1.0f) {
        // Cleared before the action runs, or a fade started by the action would be cancelled.
        state = FadeState::None;
        // A copy: the action may start the next fade and replace itself.
        if (std::function<void()> done = onFadedIn) done();
    } else if (state == FadeState::FadeOut && opacity == 0.0f) {
        screen.SetActive(false);
        state = FadeState::None;
        if (std::function<void()> done = onFadedOut) done();
    }
}

void FadePanel::Apply() {
    auto* group = Object().GetComponent<engine::CanvasGroup>();
    if (group != nullptr) group->SetAlpha(alpha_);
    if (auto* image = Object().GetComponent<engine::UiImage>()) {
        glm::vec4 color = color_;
        // With a group the opacity is already applied there; multiplying here too would fade the
        // image twice.
        if (group == nullptr) color.a *= alpha_;
        image->SetColor(color);
    }
}

}  // namespace core
