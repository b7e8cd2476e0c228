#pragma once

#include <glm/vec2.hpp>

#include "runner/shop/shop_rules.h"

namespace runner::shop {

// Pages run from 0 to MAX_PAGE; anything outside springs back to the nearest end.
inline int ClampPage(int page) {
    return page < 0 ? 0 : (page > MAX_PAGE ? MAX_PAGE : page);
}

// Pointer movement in pixels above which the last movement of a drag counts as a flick.
inline constexpr float FLICK_PIXELS = 10.0f;

// The page a drag asks for (before clamping). dragX is how far the strip moved during the drag,
// lastDeltaX the pointer's last movement: past a third of the page width the page turns towards
// the drag; otherwise a flick turns it towards the flick; otherwise it stays.
int PageAfterDrag(int page, float dragX, float pageWidth, float lastDeltaX);

// Where the strip rests for a page.
inline float StripXForPage(int page, float pageWidth) {
    return -pageWidth * static_cast<float>(page);
}

}  // namespace runner::shop
