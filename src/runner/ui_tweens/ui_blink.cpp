/*
 * Runs an endless fade loop from activation to deactivation, over graphics gathered once at
 * creation.
 */
#include "runner/ui_tweens/ui_blink.h"

#include "runner/ui_tweens/ui_graphics.h"

namespace runner::ui {

void UIBlink::OnCreated() {
    graphics_ = FindGraphics(Object(), false);
}

void UIBlink::OnActivated() {
    blink_ = StartSequence(Blink());
}

void UIBlink::OnDeactivated() {
    StopSequence(blink_);
}

engine::Sequence UIBlink::Blink() {
    for (;;) {
        // Read again each cycle, so a new duration applies from the next one; 1.2 gives 0.6 s out
        // and 0.6 s in.
        const float half = duration / 2.0f;
        for (const auto& graphic : graphics_) {
            if (engine::Component* target = graphic.Get()) FadeGraphic(*target, 0.0f, half);
        }
        // FadeGraphic returns at once, so this wait keeps the two fades apart.
        co_await engine::Seconds(half);
        for (const auto& graphic : graphics_) {
            if (engine::Component* target = graphic.Get()) FadeGraphic(*target, 1.0f, half);
        }
        co_await engine::Seconds(half);
        co_await engine::Seconds(delay);
    }
}

}  // namespace runner::ui
