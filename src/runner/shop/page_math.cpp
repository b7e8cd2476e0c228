/*
 * Turns a drag into a page number: rightward movement goes back a page, so page 0 can yield -1.
 */
#include "runner/shop/page_math.h"

#include <cmath>

namespace runner::shop {

int PageAfterDrag(int page, float dragX, float pageWidth, float lastDeltaX) {
    if (std::fabs(dragX) > pageWidth / 3.0f) return dragX > 0.0f ? page - 1 : page + 1;
    if (std::fabs(lastDeltaX) > FLICK_PIXELS) return lastDeltaX > 0.0f ? page - 1 : page + 1;
    return page;
}

}  // namespace runner::shop
