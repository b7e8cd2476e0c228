#pragma once

#include <glm/vec4.hpp>

#include "engine/ui/callback_list.h"

namespace engine {

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

enum class ButtonTransition {
    None,       // the graphic keeps its own colour; state hooks may swap objects instead
    ColorTint,  // the graphic's colour is multiplied by the state's tint
};

// Tints per state, multiplied into the target graphic's colour; RGBA in 0..1.
struct ButtonColors {
    glm::vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 disabled{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
    // Seconds a tint change takes; 0 snaps.
    float fadeDuration = 0.1f;
};

// The state machine of a push button: pointer, interactable and group switches go in; the state, the
// tint and the click come out.
//
// Pressed means down with the pointer still over the button, so sliding off shows that letting go will
// not click; sliding back on presses it again. A click counts only while the button is interactable.
class ButtonModel {
public:
    ButtonModel() = default;
    ButtonModel(const ButtonModel&) = delete;
    ButtonModel& operator=(const ButtonModel&) = delete;

    ButtonTransition transition = ButtonTransition::ColorTint;
    ButtonColors colors;
    CallbackList<> onClick;
    // Runs on every state change, whatever the transition (the hook for animated transitions and for
    // buttons that swap child objects). Arguments: previous state, new state, and whether the change
    // should show at once rather than animate.
    CallbackList<ButtonState, ButtonState, bool> onStateChanged;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Whether the canvas groups above allow interaction (their combined interactable switch).
    void SetGroupsAllowInteraction(bool allow);
    bool IsInteractable() const { return interactable_ && groupsAllow_; }

    ButtonState State() const { return state_; }

    void PointerEnter();
    void PointerExit();
    void PointerDown();
    void PointerUp();
    void Click();
    // Forgets the pointer, for when the button is deactivated mid-press; the state shows at once.
    void ClearPointerState();

    // Moves the tint fade on by `seconds` of game time.
    void Advance(float seconds);
    // Multiplier for the target graphic's colour: white unless the transition is a colour tint.
    glm::vec4 Tint() const;
    // Jumps the tint to the current state's colour, for a button shown for the first time.
    void SnapTint();

private:
    ButtonState Evaluate() const;
    glm::vec4 TintFor(ButtonState state) const;
    void Refresh(bool instant);

    bool interactable_ = true;
    bool groupsAllow_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    ButtonState state_ = ButtonState::Normal;
    glm::vec4 tint_{1.0f};
    glm::vec4 fadeFrom_{1.0f};
    glm::vec4 fadeTo_{1.0f};
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
};

}  // namespace engine
