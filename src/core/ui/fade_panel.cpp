/*
 * Computes fade opacity per frame and writes a panel's opacity and tint to its sibling components.
 */
#include "core/ui/fade_panel.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/ui_image.h"
#include "engine/scene/scene_object.h"

float AdvanceFade(FadeState state, float& fadeDeltaTime, float duration, float frameTime) {
    fadeDeltaTime = std::min(fadeDeltaTime + frameTime, duration);
    // With 0.35 of 0.5 seconds elapsed, progress is 0.7: opacity 0.7 fading in, 0.3 fading out. A
    // zero duration finishes at once.
    const float progress = duration > 0.0f ? fadeDeltaTime / duration : 1.0f;
    return state == FadeState::FadeOut ? 1.0f - progress : progress;
}

void FadePanel::Apply() {
    auto* group = Object().GetComponent<engine::CanvasGroup>();
    if (group != nullptr) group->SetAlpha(alpha_);
    if (auto* image = Object().GetComponent<engine::UiImage>()) {
        glm::vec4 color = color_;
        if (group == nullptr) color.a *= alpha_;
        image->SetColor(color);
    }
}
