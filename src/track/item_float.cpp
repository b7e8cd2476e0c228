/*
 * Draws a jewel's base height and computes the bob as a plain function of time, so a height can be
 * worked out without running any tweens.
 */
#include "track/item_float.h"

#include <cmath>

#include "engine/base/random.h"

namespace track::item_float {

float DrawMoneyHeight() {
    return engine::Random::Value() > 0.5f ? MONEY_LOW : MONEY_HIGH;
}

float HeightAt(float placedHeight, float y0, float t) {
    if (t <= 0.0f) return placedHeight;
    const auto half = static_cast<long>(std::floor(t / HALF_PERIOD));
    const float u = (t - static_cast<float>(half) * HALF_PERIOD) / HALF_PERIOD;
    const float eased = -(std::cos(3.14159265f * u) - 1.0f) * 0.5f;
    const float top = y0 + FLOAT_RISE;
    float from = top;
    float to = y0;
    if (half % 2 == 0) {
        // Only the first rise starts from the placed height. At t = 1.25, half is 2 and u is 0.5,
        // so the item is midway up, at y0 + 0.05.
        from = half == 0 ? placedHeight : y0;
        to = top;
    }
    return from + (to - from) * eased;
}

}  // namespace track::item_float
