/*
 * Hides the element and collects its graphics once on creation, then runs a delayed fade and
 * three-step scale on each activation.
 */
#include "runner/ui_tweens/ui_show.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "runner/ui_tweens/ui_graphics.h"

namespace runner::ui {

void UIShow::OnCreated() {
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    hasButton_ = HasButton(Object());
    if (hasButton_) SetButtonInteractable(Object(), false);
    graphics_ = FindGraphics(Object(), true);
    // The handles are kept for Show, which checks each one again because a graphic may be gone by
    // then.
    for (const auto& graphic : graphics_) {
        if (engine::Component* target = graphic.Get()) SetGraphicAlpha(*target, 0.0f);
    }
}

void UIShow::OnActivated() {
    show_ = StartSequence(Show());
}

void UIShow::OnDeactivated() {
    // Stopping before the last step skips the unlock, so a button locked at creation stays locked
    // until a later run gets there.
    StopSequence(show_);
}

engine::Sequence UIShow::Show() {
    co_await engine::Seconds(delay);
    engine::TweenSystem& tweens = GetEngine().Tweens();
    // With the default 0.6 s each step takes 0.2 s, and the fade is over when the first stretch
    // ends.
    const float third = duration / 3.0f;
    for (const auto& graphic : graphics_) {
        if (engine::Component* target = graphic.Get()) FadeGraphic(*target, 1.0f, third);
    }
    tweens.Scale(GetTransform(), {1.0f + sizeDelta.x, 1.0f - sizeDelta.y, 1.0f}, third);
    co_await engine::Seconds(third);
    tweens.Scale(GetTransform(), {1.0f - sizeDelta.x, 1.0f + sizeDelta.y, 1.0f}, third);
    co_await engine::Seconds(third);
    tweens.Scale(GetTransform(), glm::vec3(1.0f), third);
    if (hasButton_) SetButtonInteractable(Object(), true);
}

}  // namespace runner::ui
