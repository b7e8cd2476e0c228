#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/image.h"

namespace engine {

enum class FontWeight { Regular, Bold };

// Turns one line of UTF-8 text into pixels. The platform layer implements it with its font
// library; the renderer only needs white glyphs with alpha coverage, tinted when drawn.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    // `family` names the font (a fontconfig family such as "Noto Sans CJK KR"); empty, or a family
    // that is not installed, means the game's own font. Characters the chosen face lacks are drawn
    // with a face that has them.

    // Width and height in pixels of one line at `pixelSize` (the font's em size in pixels).
    virtual glm::ivec2 Measure(std::string_view utf8, FontWeight weight, int pixelSize,
                               std::string_view family) = 0;
    // Distance between baselines of consecutive lines.
    virtual int LineHeight(FontWeight weight, int pixelSize, std::string_view family) = 0;
    // White text on transparent; with `outlinePixels` > 0 the glyphs are thickened by that much on
    // every side and the image grows by twice that.
    virtual Image Render(std::string_view utf8, FontWeight weight, int pixelSize, int outlinePixels,
                         std::string_view family) = 0;
};

}  // namespace engine
