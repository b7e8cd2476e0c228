#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/canvas2d.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // corners kept at their size, edges and middle stretched (rounded panels of any size)
    Filled,  // only a fill amount of the sprite shown
};

// FillMethod (Horizontal, Vertical, Radial360) is the renderer's, so a model hands its fill straight to
// Canvas2D.

enum class HorizontalFillOrigin { Left, Right };

// What a UI image draws: plain data for the renderer, changed freely by game code and tweens.
class ImageModel {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Name of a sprite made in code (a rounded rectangle, an icon); empty draws a plain coloured quad.
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    HorizontalFillOrigin fillOrigin = HorizontalFillOrigin::Left;
    bool fillClockwise = true;
    // Fits the sprite inside the rectangle without distorting it, placed by the rectangle's pivot.
    bool preserveAspect = false;
    bool raycastTarget = true;

    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; a value that is not a number (a division by a zero length) shows nothing.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

// Sizes the rectangle to the sprite's own size (one sprite pixel per canvas unit), as a fixed-size
// rectangle at its lower anchor.
void ApplyNativeSize(RectLayout& layout, glm::vec2 spritePixels);

// The part of `rect` a preserved-aspect sprite covers, aligned inside it by `pivot`.
[[nodiscard]] UiRect PreserveAspectRect(const UiRect& rect, glm::vec2 spritePixels, glm::vec2 pivot);

// The visible part of a horizontal fill, as fractions of the rectangle (equal to the sprite's texture
// coordinates): x from `min.x` to `max.x`, full height.
[[nodiscard]] UiRect HorizontalFillSpan(float amount, HorizontalFillOrigin origin);

// The visible part of a radial fill from twelve o'clock, as a polygon in fractions of the rectangle:
// the centre followed by points along the edge, ready to draw as a triangle fan. Empty for a fill of
// zero; a full fill goes round the whole edge.
[[nodiscard]] std::vector<glm::vec2> RadialFillPolygon(float amount, bool clockwise);

}  // namespace engine
