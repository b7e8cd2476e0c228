/*
 * Polls the button's state each frame and swaps the two objects when it changes, with the button's
 * own transition switched off.
 */
#include "runner/ui_tweens/button_active_gameobject.h"

#include "engine/scene/scene_object.h"
#include "runner/ui_tweens/ui_graphics.h"

namespace runner::ui {

void ButtonActiveGameobject::ApplyState(engine::ButtonState state) {
    if (state != engine::ButtonState::Normal && state != engine::ButtonState::Disabled) return;
    const bool normal = state == engine::ButtonState::Normal;
    if (engine::SceneObject* object = ObjNormalState.Get()) object->SetActive(normal);
    if (engine::SceneObject* object = ObjDisabledState.Get()) object->SetActive(!normal);
}

void ButtonActiveGameobject::OnFirstActive() {
    SwitchOffButtonTransition(Object());
}

void ButtonActiveGameobject::OnFrame() {
    const std::optional<engine::ButtonState> state = GetButtonState(Object());
    // shown_ starts empty, so the first state read is applied even when it is Normal; without a
    // button there is nothing to follow.
    if (!state || state == shown_) return;
    shown_ = state;
    ApplyState(*state);
}

}  // namespace runner::ui
