#pragma once

#include <memory>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/text_rasterizer.h"

namespace level {

// The praise words that pop up after a wall, drawn once into pictures: chunky bold letters with a
// warm gradient, a dark outline and a soft drop shadow. Four of them, in a fixed order.
class PraiseWords {
public:
    static constexpr int WORD_COUNT = 4;

    // The pictures, made on first use with the rasterizer given (or the installed fonts when none
    // is), painted unless engine::CurrentPictureUse() says nobody looks. Without any font the words are plain
    // coloured badges of the same sizes, so the pop text still sizes and animates the same way.
    static const std::vector<engine::Sprite>& Sprites(engine::TextRasterizer* rasterizer = nullptr);
    // Starts making the pictures with the installed fonts on a worker, so that the first wall
    // passed does not wait for them; Sprites() then takes them (waiting if they are not done).
    // Later calls, and calls after the pictures were made, do nothing.
    static void PrepareInBackground();

    // One word's picture from the rasterizer's glyph masks; without `paint`, a clear picture of the
    // same size (see engine::PictureUse).
    static engine::Image Compose(engine::TextRasterizer& rasterizer, int word, bool paint = true);
};

}  // namespace level
