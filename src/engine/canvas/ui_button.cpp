/*
 * Turns pointer events into a button's state, squash and clicks. The pointer hooks update model_
 * first, and Squash then scales the transform to follow the state it reports. Each frame the
 * public colours and transition are copied into the model, which advances in unscaled time. Click
 * calls the listeners, each tied to an owner through a handle that is checked before the call.
 */
#include "engine/canvas/ui_button.h"

#include <algorithm>

#include "engine/canvas/ui_image.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

constexpr float SQUASH_SECONDS = 0.06f;
constexpr float RELEASE_SECONDS = 0.16f;

}  // namespace

// Ids count up from 1 and are not handed out again, so removing with an old id cannot hit a newer
// listener.
UiButton::ListenerId UiButton::AddOnClick(const Component& owner, std::function<void()> listener) {
    listeners_.push_back({nextListener_, owner.HandleIdOf(), false, std::move(listener)});
    return nextListener_++;
}

UiButton::ListenerId UiButton::AddOnClick(const SceneObject& owner, std::function<void()> listener) {
    listeners_.push_back({nextListener_, owner.HandleIdOf(), true, std::move(listener)});
    return nextListener_++;
}

bool UiButton::RemoveOnClick(ListenerId id) {
    return std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; }) > 0;
}

void UiButton::RemoveAllOnClick() {
    listeners_.clear();
}

bool UiButton::OwnerAlive(const Listener& listener) const {
    // The handle resolves to an untyped pointer; ownerIsObject, recorded when the listener was
    // added, picks the type to cast it to.
    void* owner = detail::HandleTable::Resolve(listener.owner);
    if (owner == nullptr) return false;
    // An owner being destroyed at the end of this phase is as good as gone.
    if (listener.ownerIsObject) return !static_cast<SceneObject*>(owner)->IsDestroying();
    return !static_cast<Component*>(owner)->IsDestroying();
}

// Skips listeners with dead owners but leaves them in the list; Click removes them.
std::size_t UiButton::OnClickCount() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [this](const Listener& l) { return OwnerAlive(l); }));
}

glm::vec4 UiButton::Tint() const {
    // White leaves the graphic's colour unchanged when multiplied in.
    return transition == ButtonTransition::ColorTint ? model_.Tint() : glm::vec4(1.0f);
}

void UiButton::Click() {
    if (!IsInteractable()) return;
    std::erase_if(listeners_, [this](const Listener& listener) { return !OwnerAlive(listener); });
    // A listener may add or remove listeners, or destroy the button: run the ones there now, each
    // only while it is still registered and its owner alive.
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    for (const Listener& listener : listeners_) ids.push_back(listener.id);
    // With listeners 1, 2 and 3, if 1 removes 2 and adds 4, this click runs 1 and 3; 4 waits for
    // the next click.
    for (ListenerId id : ids) {
        const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                        [id](const Listener& listener) { return listener.id == id; });
        if (found == listeners_.end() || !OwnerAlive(*found)) continue;
        // Called through a copy, since a listener that removes itself or adds another would
        // otherwise destroy or move the function while it runs.
        const std::function<void()> callback = found->callback;
        GetEngine().Guard("UiButton onClick", this, callback);
    }
}

void UiButton::OnCreated() {
    model_.colors = colors;
    model_.transition = transition;
    model_.SnapTint();
}

void UiButton::OnDeactivated() {
    model_.ClearPointerState();
    if (squashed_) {
        // Puts the rest scale back at once instead of tweening, so a button hidden while pressed
        // comes back at its unpressed size.
        GetEngine().Tweens().Kill(squashTween_);
        GetTransform().SetLocalScale(restScale_);
        squashed_ = false;
    }
}

void UiButton::OnFrame() {
    model_.colors = colors;
    model_.transition = transition;
    model_.Advance(GetEngine().UnscaledDeltaTime());
}

void UiButton::Squash(bool pressed) {
    // The second test ignores repeats: a second press would otherwise take the shrunken scale as
    // the rest scale.
    if (pressedScale == 1.0f || pressed == squashed_) return;
    TweenSystem& tweens = GetEngine().Tweens();
    tweens.Kill(squashTween_);
    Transform& transform = GetTransform();
    if (pressed) {
        // A button at scale 1.5 when pressed shrinks to 1.5 * 0.92 = 1.38, and the release brings
        // it back to 1.5.
        restScale_ = transform.LocalScale();
        squashTween_ = tweens.Scale(transform, restScale_ * pressedScale, SQUASH_SECONDS)
                           .SetEase(Ease::OutQuad)
                           .SetIgnoreTimeScale();
    } else {
        squashTween_ =
            tweens.Scale(transform, restScale_, RELEASE_SECONDS).SetEase(Ease::OutBack).SetIgnoreTimeScale();
    }
    squashed_ = pressed;
}

void UiButton::OnPointerDown(PointerEventData& /*event*/) {
    model_.PointerDown();
    // Follows the model's state rather than the event, so a press the model does not accept leaves
    // the scale alone.
    Squash(model_.State() == ButtonState::Pressed);
}

void UiButton::OnPointerUp(PointerEventData& /*event*/) {
    model_.PointerUp();
    Squash(false);
}

void UiButton::OnPointerClick(PointerEventData& /*event*/) {
    Click();
}

void UiButton::OnPointerEnter(PointerEventData& /*event*/) {
    model_.PointerEnter();
    Squash(model_.State() == ButtonState::Pressed);
}

void UiButton::OnPointerExit(PointerEventData& /*event*/) {
    model_.PointerExit();
    Squash(model_.State() == ButtonState::Pressed);
}

}  // namespace engine
