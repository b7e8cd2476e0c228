#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class Engine;
class RectTransform;
class Scene;
class SceneObject;

// A new UI object at the end of `parent`'s children, with a RectTransform (centred, 100 x 100).
SceneObject& CreateUiObject(SceneObject& parent, std::string name);
// The same, laid out at once as a fixed-size rectangle at one anchor point.
SceneObject& CreateUiObject(SceneObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
// The same, stretched over the parent with insets.
SceneObject& CreateStretchedUiObject(SceneObject& parent, std::string name, glm::vec2 insetMin = {0, 0},
                                     glm::vec2 insetMax = {0, 0});

// A new root object of `scene` with a Canvas and a RectTransform.
Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder = 0);
// The same in the engine's active scene.
Canvas& CreateCanvas(Engine& engine, std::string name, int sortOrder = 0);

RectTransform& RectOf(SceneObject& object);

}  // namespace engine
