#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/tween_system.h"
#include "engine/scene/handle.h"
#include "engine/ui/button_model.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace runner::ui {

// The small set of canvas operations the UI tweens and the shop use, by object: the images and
// labels they fade, the button an appearing element locks, rectangles they move and size, and
// the canvas scaler the notch hooks adjust. Objects without the component are left alone.
std::vector<engine::Handle<engine::Component>> FindGraphics(engine::SceneObject& object,
                                                            bool includeChildren);
float GetGraphicAlpha(engine::Component& graphic);
void SetGraphicAlpha(engine::Component& graphic, float alpha);
engine::TweenHandle FadeGraphic(engine::Component& graphic, float alpha, float duration);
// Whether the object carries a button; SetButtonInteractable does nothing without one.
bool HasButton(const engine::SceneObject& object);
void SetButtonInteractable(engine::SceneObject& object, bool interactable);
// The state of the object's button; nothing without one.
std::optional<engine::ButtonState> GetButtonState(const engine::SceneObject& object);
// The button keeps its graphic's own colour in every state.
void SwitchOffButtonTransition(engine::SceneObject& object);
// The object's UI rectangle position and its canvas scaler's width-or-height match.
glm::vec2 GetAnchoredPosition(const engine::SceneObject& object);
void SetAnchoredPosition(engine::SceneObject& object, glm::vec2 position);
float GetCanvasMatch(const engine::SceneObject& object);
void SetCanvasMatch(engine::SceneObject& object, float match);

// What the shop changes on its UI: an image's colour, a label's text, a rectangle's size and a
// tween of one axis of its anchored position.
void SetImageColor(engine::SceneObject& object, glm::vec4 color);
void SetLabelText(engine::SceneObject& object, const std::string& text);
glm::vec2 GetSizeDelta(const engine::SceneObject& object);
void SetSizeDelta(engine::SceneObject& object, glm::vec2 size);
engine::TweenHandle TweenAnchoredAxis(engine::SceneObject& object, int axis, float to, float duration,
                                      engine::Ease ease);
// Canvas units per screen pixel for the canvas the object is on (1 off a canvas).
float CanvasUnitsPerPixel(const engine::SceneObject& object);

}  // namespace runner::ui
