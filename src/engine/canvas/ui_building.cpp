/*
 * Adds an image or label component to an object, fills in its fields and returns it for further
 * changes.
 */
#include "engine/canvas/ui_building.h"

#include <utility>

#include "engine/scene/scene_object.h"

namespace engine {

UiImage& AddImage(SceneObject& object, glm::vec4 color, float cornerRadius, bool catchesTouches) {
    UiImage& image = object.AddComponent<UiImage>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = catchesTouches;
    return image;
}

UiLabel& AddLabel(SceneObject& object, std::string text, float fontSize, glm::vec4 color, bool bold,
                  TextAlign alignment) {
    UiLabel& label = object.AddComponent<UiLabel>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.alignment = alignment;
    // Set on every label made here; a caller who wants a fixed font size can turn it off through
    // the returned reference.
    label.shrinkToFit = true;
    return label;
}

}  // namespace engine
