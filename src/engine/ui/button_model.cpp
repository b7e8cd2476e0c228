/*
 * Turns pointer, interactable and group switches into one button state and a tint that fades
 * towards that state's colour. Each input except Click stores its flag and calls Refresh, which
 * compares Evaluate's answer with the stored state and, on a change, restarts the fade and then
 * tells the listeners. Advance moves the fade on with time, and Tint hands out the result.
 */
#include "engine/ui/button_model.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

void ButtonModel::SetInteractable(bool interactable) {
    interactable_ = interactable;
    Refresh(false);
}

void ButtonModel::SetGroupsAllowInteraction(bool allow) {
    groupsAllow_ = allow;
    Refresh(false);
}

void ButtonModel::PointerEnter() {
    pointerInside_ = true;
    Refresh(false);
}

void ButtonModel::PointerExit() {
    pointerInside_ = false;
    Refresh(false);
}

void ButtonModel::PointerDown() {
    // A touch arrives without a hover, so being pressed also means being over the button.
    pointerDown_ = true;
    pointerInside_ = true;
    Refresh(false);
}

void ButtonModel::PointerUp() {
    // pointerInside_ stays set, so a release over the button gives Highlighted until PointerExit.
    pointerDown_ = false;
    Refresh(false);
}

void ButtonModel::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void ButtonModel::ClearPointerState() {
    pointerDown_ = false;
    pointerInside_ = false;
    Refresh(true);
}

ButtonState ButtonModel::Evaluate() const {
    // Disabled wins over the pointer flags, which are still tracked meanwhile: a button enabled
    // under a held pointer goes straight to Pressed.
    if (!IsInteractable()) {
        return ButtonState::Disabled;
    }
    if (pointerDown_ && pointerInside_) {
        return ButtonState::Pressed;
    }
    return pointerInside_ ? ButtonState::Highlighted : ButtonState::Normal;
}

glm::vec4 ButtonModel::TintFor(ButtonState state) const {
    glm::vec4 tint = colors.normal;
    switch (state) {
        case ButtonState::Normal:
            break;
        case ButtonState::Highlighted:
            tint = colors.highlighted;
            break;
        case ButtonState::Pressed:
            tint = colors.pressed;
            break;
        case ButtonState::Disabled:
            tint = colors.disabled;
            break;
    }
    // The multiplier also scales alpha, and the clamp comes after it: with a multiplier of 2, a
    // disabled alpha of 0.5 becomes 1 and a pressed 0.784 stops at 1.
    return glm::clamp(tint * colors.colorMultiplier, 0.0f, 1.0f);
}

void ButtonModel::Refresh(bool instant) {
    const ButtonState next = Evaluate();
    if (next == state_) {
        // An instant refresh must end a running fade even when the state stays the same.
        if (instant) {
            SnapTint();
        }
        return;
    }
    const ButtonState previous = state_;
    state_ = next;
    // The fade starts from the tint now on show, not from the previous state's colour, so a change
    // in mid-fade causes no jump. The target is read here once; later edits to colors wait for the
    // next state change or SnapTint.
    fadeFrom_ = tint_;
    fadeTo_ = TintFor(next);
    fadeElapsed_ = 0.0f;
    fadeDuration_ = instant ? 0.0f : std::max(0.0f, colors.fadeDuration);
    if (fadeDuration_ == 0.0f) {
        tint_ = fadeTo_;
    }
    // Comes last, so a listener that calls back into the button finds the new state and fade
    // already in place.
    onStateChanged.Invoke(previous, next, instant);
}

void ButtonModel::Advance(float seconds) {
    if (tint_ == fadeTo_ || seconds <= 0.0f) {
        return;
    }
    fadeElapsed_ += seconds;
    const float t = fadeDuration_ > 0.0f ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
    // Landing exactly on fadeTo_ is what lets the equality check above stop further work. Halfway
    // through a 0.1 s fade, t is 0.5 and a change from 1.0 to 0.96 shows 0.98.
    tint_ = t >= 1.0f ? fadeTo_ : glm::mix(fadeFrom_, fadeTo_, t);
}

glm::vec4 ButtonModel::Tint() const {
    return transition == ButtonTransition::ColorTint ? tint_ : glm::vec4{1.0f};
}

void ButtonModel::SnapTint() {
    fadeTo_ = TintFor(state_);
    fadeFrom_ = fadeTo_;
    tint_ = fadeTo_;
    fadeElapsed_ = fadeDuration_;
}

}  // namespace engine
