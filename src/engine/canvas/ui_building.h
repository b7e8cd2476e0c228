#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"

namespace engine {

class SceneObject;

// Screens built in code (the test ads, the store sheet, the level's HUD and result popup, developer
// panels) add their images and labels through these, so each screen's code reads as its layout.
UiImage& AddImage(SceneObject& object, glm::vec4 color, float cornerRadius = 0.0f,
                  bool catchesTouches = false);

// A label that shrinks to fit its rectangle.
UiLabel& AddLabel(SceneObject& object, std::string text, float fontSize, glm::vec4 color, bool bold = false,
                  TextAlign alignment = TextAlign::Center);

// How an image looks: its colour, rounding, sprite (none: a plain rectangle) and whether it takes
// touches (an image does unless told otherwise).
struct ImageLook {
    glm::vec4 color{1.0f};
    float cornerRadius = 0.0f;
    std::string sprite{};
    bool catchesTouches = true;
};

UiImage& AddImage(SceneObject& object, const ImageLook& look);

// How a label reads: its size, colour, weight, alignment and whether it shrinks to fit its
// rectangle.
struct LabelLook {
    float fontSize = 48.0f;
    glm::vec4 color{1.0f};
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    bool shrinkToFit = true;
};

UiLabel& AddLabel(SceneObject& object, std::string text, const LabelLook& look);

// Where a new graphic goes: a child of the parent called `name`, on the parent's layer, a fixed
// `size` centred `position` away from the parent's `anchor` point.
struct UiPlace {
    std::string name{};
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
};

// A new object at the place with the image or label on it.
UiImage& AddImage(SceneObject& parent, const UiPlace& place, const ImageLook& look);
UiLabel& AddLabel(SceneObject& parent, const UiPlace& place, std::string text, const LabelLook& look);

// A soft drop shadow under a label's glyphs, `drop` canvas units down.
void SoftShadow(UiLabel& label, float drop = 5.0f, float alpha = 0.28f);

}  // namespace engine
