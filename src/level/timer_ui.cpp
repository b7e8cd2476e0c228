/*
 * Runs a fixed countdown as two sequences side by side. One lowers the remaining time at each
 * physics step, draws it as a number and a ring, and ends by raising HIDE_CONTINUE; the other
 * squashes and stretches the number once a second. OnShow restarts both together, which keeps the
 * pops in step with the digits.
 */
#include "level/timer_ui.h"

#include <cmath>
#include <string>

#include "core/events/event_manager.h"
#include "engine/anim/tween_system.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace level {

void TimerUI::OnShow() {
    // The old pair stops first: two counts at once would both write the label, and each would
    // raise HIDE_CONTINUE.
    StopSequence(countDown_);
    StopSequence(scalePop_);
    countDown_ = StartSequence(CountDown(SECONDS));
    scalePop_ = StartSequence(ScalePop(static_cast<int>(SECONDS)));
}

engine::Sequence TimerUI::CountDown(float seconds) {
    const float max = seconds;
    while (seconds > 0.0f) {
        // Rounded up, so 7.2 left shows 8, exactly 3.0 shows 3 in the highlight colour, and 0 is
        // never shown.
        const int whole = static_cast<int>(std::ceil(seconds));
        if (engine::UiLabel* label = timeText.Get()) {
            label->SetText(std::to_string(whole));
            label->SetColor(whole > 3 ? defaultTextColor : hilightedTextColor);
        }
        if (engine::UiImage* ring = fillImage.Get()) ring->SetFillAmount(seconds / max);
        seconds -= GetEngine().FixedDeltaTime();
        co_await engine::NextPhysicsStep();
    }
    engine::TweenSystem& tweens = GetEngine().Tweens();
    engine::Transform& transform = GetTransform();
    tweens.Scale(transform, {1.2f, 0.9f, 1.0f}, 0.05f);
    co_await engine::Seconds(0.05f);
    tweens.Scale(transform, {0.9f, 1.2f, 1.0f}, 0.05f);
    co_await engine::Seconds(0.05f);
    tweens.Scale(transform, glm::vec3(0.0f), 0.05f);
    core::EventManager::Raise<core::EVENT_TYPE::HIDE_CONTINUE>(this);
}

engine::Sequence TimerUI::ScalePop(int seconds) {
    engine::TweenSystem& tweens = GetEngine().Tweens();
    // One round waits 0.05 + 0.05 + 0.9 = 1 second, so 8 rounds span the 8-second count.
    for (int i = 0; i < seconds; ++i) {
        engine::UiLabel* label = timeText.Get();
        if (label == nullptr) co_return;
        engine::Transform& transform = label->GetTransform();
        tweens.Scale(transform, {1.1f, 0.9f, 1.0f}, 0.05f);
        co_await engine::Seconds(0.05f);
        tweens.Scale(transform, {0.9f, 1.1f, 1.0f}, 0.05f);
        co_await engine::Seconds(0.05f);
        tweens.Scale(transform, glm::vec3(1.0f), 0.05f);
        co_await engine::Seconds(0.9f);
    }
}

}  // namespace level
