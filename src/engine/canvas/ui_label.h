#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/canvas2d.h"
#include "engine/scene/component.h"

namespace engine {

// Text in a UI rectangle, drawn with the game's font or the family in `font` (crisp at any scale: it
// is rasterised at the screen's pixel size). Lets touches through unless `raycastTarget` is set.
class UiLabel : public Component {
public:
    std::string text;  // UTF-8; '\n' breaks lines
    // A fontconfig family ("Noto Sans CJK KR"); empty, or not installed, for the game's font.
    // Characters the family lacks are drawn with an installed face that has them.
    std::string font;
    float fontSize = 48.0f;  // canvas units per em
    glm::vec4 color{1.0f};
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool bold = false;
    bool wrap = false;
    // Shrinks the font (not below minFontSize) until the text fits the rectangle.
    bool shrinkToFit = false;
    float minFontSize = 16.0f;
    float lineSpacing = 1.0f;
    float outline = 0.0f;  // canvas units
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.6f};
    glm::vec2 shadowOffset{0.0f};  // canvas units, y up; none when zero
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    bool raycastTarget = false;
    // A text cursor after the last character (a text field being edited sets it as it blinks).
    bool showCaret = false;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    glm::vec4 Color() const { return color; }
    void SetColor(glm::vec4 value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    const std::string& Font() const { return font; }
    void SetFont(std::string family) { font = std::move(family); }

    // The style Canvas2D draws it with, before group alpha; it refers to `font`.
    TextStyle Style() const;
};

}  // namespace engine
