/*
 * Gives the UI components one set of helpers over scene objects, so that they need not handle the
 * canvas classes themselves. FindGraphics hands out images and labels as plain component handles,
 * and the alpha and fade helpers recover the concrete type by dynamic_cast. The other helpers look
 * their component up again on every call. Where it is missing, setters do nothing and getters
 * return a fallback value.
 */
#include "runner/ui_tweens/ui_graphics.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_tweens.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace runner::ui {

std::vector<engine::Handle<engine::Component>> FindGraphics(engine::SceneObject& object,
                                                            bool includeChildren) {
    std::vector<engine::UiImage*> images;
    std::vector<engine::UiLabel*> labels;
    if (includeChildren) {
        object.GetComponentsInChildren<engine::UiImage>(images, true);
        object.GetComponentsInChildren<engine::UiLabel>(labels, true);
    } else {
        object.GetComponents<engine::UiImage>(images);
        object.GetComponents<engine::UiLabel>(labels);
    }
    std::vector<engine::Handle<engine::Component>> graphics;
    // Images come before labels, whatever their order on the object. Callers keep handles rather
    // than pointers, so they can check that a graphic still exists before using it, as UIBlink
    // does.
    for (engine::UiImage* image : images) graphics.push_back(image->GetHandle());
    for (engine::UiLabel* label : labels) graphics.push_back(label->GetHandle());
    return graphics;
}

float GetGraphicAlpha(engine::Component& graphic) {
    if (auto* image = dynamic_cast<engine::UiImage*>(&graphic)) return image->Alpha();
    if (auto* label = dynamic_cast<engine::UiLabel*>(&graphic)) return label->Alpha();
    // A component that is neither image nor label counts as opaque.
    return 1.0f;
}

void SetGraphicAlpha(engine::Component& graphic, float alpha) {
    if (auto* image = dynamic_cast<engine::UiImage*>(&graphic)) image->SetAlpha(alpha);
    if (auto* label = dynamic_cast<engine::UiLabel*>(&graphic)) label->SetAlpha(alpha);
}

// Starts the fade and returns without waiting for it. A caller that needs to know when it ends can
// keep the handle or, like UIBlink, wait for the same duration.
engine::TweenHandle FadeGraphic(engine::Component& graphic, float alpha, float duration) {
    if (auto* image = dynamic_cast<engine::UiImage*>(&graphic))
        return engine::TweenAlpha(*image, alpha, duration);
    if (auto* label = dynamic_cast<engine::UiLabel*>(&graphic))
        return engine::TweenAlpha(*label, alpha, duration);
    // No tween was started, so the handle is empty.
    return {};
}

bool HasButton(const engine::SceneObject& object) {
    return object.GetComponent<engine::UiButton>() != nullptr;
}

void SetButtonInteractable(engine::SceneObject& object, bool interactable) {
    if (auto* button = object.GetComponent<engine::UiButton>()) button->SetInteractable(interactable);
}

std::optional<engine::ButtonState> GetButtonState(const engine::SceneObject& object) {
    const auto* button = object.GetComponent<engine::UiButton>();
    // An empty result keeps "no button" apart from every real state; ButtonActiveGameobject then
    // leaves its objects alone.
    if (button == nullptr) return std::nullopt;
    return button->State();
}

void SwitchOffButtonTransition(engine::SceneObject& object) {
    if (auto* button = object.GetComponent<engine::UiButton>())
        button->transition = engine::ButtonTransition::None;
}

glm::vec2 GetAnchoredPosition(const engine::SceneObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return rect != nullptr ? rect->AnchoredPosition() : glm::vec2(0.0f);
}

void SetAnchoredPosition(engine::SceneObject& object, glm::vec2 position) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(position);
}

float GetCanvasMatch(const engine::SceneObject& object) {
    const auto* canvas = object.GetComponentInParent<engine::Canvas>();
    // 0 is also a valid match value, so the result alone does not tell a missing canvas from a
    // real setting.
    return canvas != nullptr ? canvas->scaler.matchWidthOrHeight : 0.0f;
}

// Writes to the scaler of the canvas found from the object, so the change reaches everything that
// canvas scales, not just this object.
void SetCanvasMatch(engine::SceneObject& object, float match) {
    if (auto* canvas = object.GetComponentInParent<engine::Canvas>())
        canvas->scaler.matchWidthOrHeight = match;
}

void SetImageColor(engine::SceneObject& object, glm::vec4 color) {
    if (auto* image = object.GetComponent<engine::UiImage>()) image->SetColor(color);
}

void SetLabelText(engine::SceneObject& object, const std::string& text) {
    if (auto* label = object.GetComponent<engine::UiLabel>()) label->SetText(text);
}

glm::vec2 GetSizeDelta(const engine::SceneObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return rect != nullptr ? rect->SizeDelta() : glm::vec2(0.0f);
}

void SetSizeDelta(engine::SceneObject& object, glm::vec2 size) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->SetSizeDelta(size);
}

engine::TweenHandle TweenAnchoredAxis(engine::SceneObject& object, int axis, float to, float duration,
                                      engine::Ease ease) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    // Checked before the tween is made, because it takes the rect by reference.
    if (rect == nullptr) return {};
    return engine::TweenAnchoredPositionAxis(*rect, axis, to, duration).SetEase(ease);
}

float CanvasUnitsPerPixel(const engine::SceneObject& object) {
    const auto* canvas = object.GetComponentInParent<engine::Canvas>();
    if (canvas == nullptr) return 1.0f;
    // Converts two points one pixel apart and subtracts them, so any offset of the canvas origin
    // cancels out: if pixels 0 and 1 map to -960 and -959.5, the result is 0.5.
    const float unitsPerPixel =
        canvas->ScreenToCanvas({1.0f, 0.0f}).x - canvas->ScreenToCanvas({0.0f, 0.0f}).x;
    // A zero or negative scale falls back to 1, as a missing canvas does, so the result is always
    // positive and callers may divide by it.
    return unitsPerPixel > 0.0f ? unitsPerPixel : 1.0f;
}

}  // namespace runner::ui
