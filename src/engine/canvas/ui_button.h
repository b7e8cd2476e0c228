#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/tween_system.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button_model.h"

namespace engine {

class UiImage;

// A push button: taps on its rectangle (or a child's) click it while it is interactable and the
// groups above allow. It squashes while pressed, tints its target graphic by state, and calls its
// listeners; each listener is bound to an owner and dies with it, so a destroyed popup's handlers
// never run.
class UiButton : public Component {
public:
    using ListenerId = std::uint64_t;

    // Tints per state (ButtonModel); the transition None keeps the graphic's own colour.
    ButtonColors colors;
    ButtonTransition transition = ButtonTransition::ColorTint;
    // Scale while pressed, relative to the scale at the press; 1 turns the squash off.
    float pressedScale = 0.92f;
    // The image tinted by state; the image on the button's own object when unset.
    Handle<UiImage> targetGraphic;
    // The main button of its screen or popup: the keyboard's confirm key (Enter, Space) presses
    // it while it is active and interactable.
    bool isDefault = false;

    ListenerId AddOnClick(const Component& owner, std::function<void()> listener);
    ListenerId AddOnClick(const SceneObject& owner, std::function<void()> listener);
    bool RemoveOnClick(ListenerId id);
    void RemoveAllOnClick();
    // Listeners whose owners are still alive.
    std::size_t OnClickCount() const;

    bool Interactable() const { return model_.Interactable(); }
    void SetInteractable(bool interactable) { model_.SetInteractable(interactable); }
    bool IsInteractable() const { return model_.IsInteractable(); }
    ButtonState State() const { return model_.State(); }
    // Set by the tree walk from the canvas groups above.
    void SetGroupsAllowInteraction(bool allow) { model_.SetGroupsAllowInteraction(allow); }
    // The tint multiplied into the target graphic now.
    glm::vec4 Tint() const;

    // Clicks as a tap would (when interactable): scripted input and tests.
    void Click();

    void OnCreated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

private:
    struct Listener {
        ListenerId id = 0;
        HandleId owner;
        bool ownerIsObject = false;
        std::function<void()> callback;
    };

    bool OwnerAlive(const Listener& listener) const;
    void Squash(bool pressed);

    ButtonModel model_;
    std::vector<Listener> listeners_;
    ListenerId nextListener_ = 1;
    bool squashed_ = false;
    glm::vec3 restScale_{1.0f};
    TweenHandle squashTween_;
};

}  // namespace engine
