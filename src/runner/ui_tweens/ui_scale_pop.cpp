/*
 * Runs an endless three-step scale tween as a sequence that lives from activation to deactivation.
 */
#include "runner/ui_tweens/ui_scale_pop.h"

#include "engine/anim/tween_system.h"
#include "engine/engine.h"

namespace runner::ui {

void UIScalePop::OnActivated() {
    pop_ = StartSequence(Pop());
}

void UIScalePop::OnDeactivated() {
    StopSequence(pop_);
}

engine::Sequence UIScalePop::Pop() {
    engine::TweenSystem& tweens = GetEngine().Tweens();
    for (;;) {
        // Read again on each pass, so a changed duration takes effect at the next pop.
        const float third = duration / 3.0f;
        // The tween is not awaited; the wait of equal length below paces it. The defaults give
        // (1.1, 0.9) over 0.1 s.
        tweens.Scale(GetTransform(), {1.0f + sizeDelta.x, 1.0f - sizeDelta.y, 1.0f}, third);
        co_await engine::Seconds(third);
        tweens.Scale(GetTransform(), {1.0f - sizeDelta.x, 1.0f + sizeDelta.y, 1.0f}, third);
        co_await engine::Seconds(third);
        tweens.Scale(GetTransform(), glm::vec3(1.0f), third);
        co_await engine::Seconds(third);
        co_await engine::Seconds(delay);
    }
}

}  // namespace runner::ui
