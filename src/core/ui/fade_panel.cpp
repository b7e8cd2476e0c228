#include "core/ui/fade_panel.h"

#include <algorithm>

float AdvanceFade(FadeState state, float& fadeDeltaTime, float duration, float frameTime) {
    fadeDeltaTime = std::min(fadeDeltaTime + frameTime, duration);
    const float progress = duration > 0.0f ? fadeDeltaTime / duration : 1.0f;
    return state == FadeState::FadeOut ? 1.0f - progress : progress;
}
