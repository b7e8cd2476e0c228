/*
 * Stores the alpha within 0 to 1; NaN becomes 0, since clamp would let it through.
 */
#include "engine/canvas/canvas_group.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    alpha = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
