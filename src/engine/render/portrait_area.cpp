/*
 * Finds the centred 9:16 part of a window by trimming its width.
 */
#include "engine/render/portrait_area.h"

#include <algorithm>
#include <cmath>

namespace engine {

PortraitArea PortraitArea::Of(glm::ivec2 window) {
    PortraitArea area;
    area.size = window;
    // A 1920 x 1080 window gives 607.5, rounded to 608, and an offset of 656.
    const int widest = static_cast<int>(std::lround(static_cast<float>(window.y) * ASPECT));
    if (window.x > widest && widest > 0) {
        area.size.x = widest;
        area.offset.x = (window.x - widest) / 2;
    }
    return area;
}

}  // namespace engine
