#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

enum class TextOverflow {
    Wrap,      // lines wrap at the rectangle's width; extra lines run past its bottom
    Shrink,    // lines wrap, and the font shrinks (not below the minimum) until the text fits
    Overflow,  // one line per paragraph, running past the sides
};

// What a UI label draws: plain data for the renderer (which shapes it with SDL_ttf).
struct LabelModel {
    std::string text;  // UTF-8
    float fontSize = 40.0f;
    float minFontSize = 12.0f;  // the floor of shrinking
    bool bold = false;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    TextOverflow overflow = TextOverflow::Wrap;
    float lineSpacing = 1.0f;
    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    float outlineWidth = 2.0f;  // canvas units
    // Labels let touches through by default, so text over a button or a swipe area never swallows them.
    bool raycastTarget = false;
};

// Size of `text` set at a font size and wrapped at a width, in canvas units; the renderer supplies it.
using TextMeasure = std::function<glm::vec2(float fontSize, float wrapWidth)>;

// The font size a label draws at in a box: its own size unless it shrinks to fit, then the largest
// whole size from its minimum up whose wrapped text fits (the minimum when nothing fits).
[[nodiscard]] float FittedFontSize(const LabelModel& label, glm::vec2 box, const TextMeasure& measure);

// The largest whole font size from the minimum up to fontSize for which `fits` holds: fontSize
// itself when it fits, the minimum when nothing does. Text grows with its size, so this bisects.
[[nodiscard]] float LargestFittingFontSize(float fontSize, float minFontSize,
                                           const std::function<bool(float size)>& fits);

}  // namespace engine
