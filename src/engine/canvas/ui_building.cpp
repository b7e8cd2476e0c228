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

UiImage& AddImage(SceneObject& object, const ImageLook& look) {
    UiImage& image = object.AddComponent<UiImage>();
    image.color = look.color;
    image.cornerRadius = look.cornerRadius;
    image.sprite = look.sprite;
    image.raycastTarget = look.catchesTouches;
    return image;
}

UiLabel& AddLabel(SceneObject& object, std::string text, float fontSize, glm::vec4 color, bool bold,
                  TextAlign alignment) {
    return AddLabel(object, std::move(text), LabelLook{fontSize, color, bold, alignment, true});
}

UiLabel& AddLabel(SceneObject& object, std::string text, const LabelLook& look) {
    UiLabel& label = object.AddComponent<UiLabel>();
    label.text = std::move(text);
    label.fontSize = look.fontSize;
    label.color = look.color;
    label.bold = look.bold;
    label.alignment = look.alignment;
    label.shrinkToFit = look.shrinkToFit;
    return label;
}

}  // namespace engine
