/*
 * Creates UI rectangles carrying a single image or label for the level's layouts. Both builders
 * copy the parent's layer, set the look from their arguments and return the graphic, so callers
 * adjust the rest on it.
 */
#include "level/ui_build.h"

#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/scene/scene_object.h"

namespace level {

engine::UiImage& AddImage(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& sprite,
                          float cornerRadius) {
    engine::SceneObject& object = engine::CreateUiObject(parent, name, anchor, position, size);
    object.SetLayer(parent.Layer());
    auto& image = object.AddComponent<engine::UiImage>();
    image.color = color;
    image.sprite = sprite;
    image.cornerRadius = cornerRadius;
    // Images are decoration unless the caller turns this back on, as for buttons and cards.
    image.raycastTarget = false;
    return image;
}

engine::UiLabel& AddLabel(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                          glm::vec4 color, bool bold) {
    engine::SceneObject& object = engine::CreateUiObject(parent, name, anchor, position, size);
    object.SetLayer(parent.Layer());
    auto& label = object.AddComponent<engine::UiLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    // Lets long text such as a large number stay within the rectangle given by size.
    label.shrinkToFit = true;
    return label;
}

void SoftShadow(engine::UiLabel& label, float drop, float alpha) {
    // drop counts downwards: 5 gives an offset of -5 in y.
    label.shadowOffset = {0.0f, -drop};
    label.shadowColor = {0.0f, 0.0f, 0.0f, alpha};
}

}  // namespace level
