/*
 * Builds UI objects by adding the components that layout needs to plain scene objects. The
 * variants with a position or insets go through the basic CreateUiObject first, because RectOf
 * needs the RectTransform it adds. Both CreateCanvas overloads do the same work and differ only in
 * who creates the root object.
 */
#include "engine/canvas/ui_object.h"

#include <cassert>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace engine {

SceneObject& CreateUiObject(SceneObject& parent, std::string name) {
    SceneObject& object = parent.CreateChild(std::move(name));
    // A new object takes over its parent's layer here, so callers need not set it for each child.
    object.SetLayer(parent.Layer());
    object.AddComponent<RectTransform>();
    return object;
}

SceneObject& CreateUiObject(SceneObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, glm::vec2 pivot) {
    SceneObject& object = CreateUiObject(parent, std::move(name));
    RectOf(object).SetFixed(anchor, position, size, pivot);
    return object;
}

SceneObject& CreateStretchedUiObject(SceneObject& parent, std::string name, glm::vec2 insetMin,
                                     glm::vec2 insetMax) {
    SceneObject& object = CreateUiObject(parent, std::move(name));
    RectOf(object).SetStretch(insetMin, insetMax);
    return object;
}

Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder) {
    SceneObject& object = scene.CreateObject(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}

Canvas& CreateCanvas(Engine& engine, std::string name, int sortOrder) {
    SceneObject& object = engine.CreateObject(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}

// Callers must pass an object that has a RectTransform: the assert is gone in builds with NDEBUG,
// and the reference would then come from a null pointer.
RectTransform& RectOf(SceneObject& object) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    assert(rect != nullptr && "a UI object has a RectTransform");
    return *rect;
}

}  // namespace engine
