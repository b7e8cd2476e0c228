/*
 * Attaches UiImage and UiLabel components to objects, copies a look into their fields and returns
 * the component so the caller can adjust it further. The overloads taking a UiPlace first create
 * the child object, then pass it to the overload that fills an existing one. Nothing is kept
 * between calls.
 */
#include "engine/canvas/ui_building.h"

#include <utility>

#include "engine/canvas/ui_object.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Takes no touches unless asked, the reverse of ImageLook's default. The flag is written either
// way because a new UiImage starts with raycastTarget on.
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
    // LabelLook is filled by position, so this list must follow its field order; the last value
    // turns shrinkToFit on.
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

UiImage& AddImage(SceneObject& parent, const UiPlace& place, const ImageLook& look) {
    return AddImage(CreateUiObject(parent, place.name, place.anchor, place.position, place.size), look);
}

UiLabel& AddLabel(SceneObject& parent, const UiPlace& place, std::string text, const LabelLook& look) {
    return AddLabel(CreateUiObject(parent, place.name, place.anchor, place.position, place.size),
                    std::move(text), look);
}

void SoftShadow(UiLabel& label, float drop, float alpha) {
    // Offsets have y up, so a drop of 5 becomes an offset of -5.
    label.shadowOffset = {0.0f, -drop};
    label.shadowColor = {0.0f, 0.0f, 0.0f, alpha};
}

}  // namespace engine
