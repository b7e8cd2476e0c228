#pragma once

namespace track {

// Heights at which jewels and boosters float. An item sets its base height when it is activated, which
// the pool does before the generator parents and places it; the first bob then starts from the placed
// height and carries the item to base + FLOAT_RISE.
namespace item_float {

inline constexpr float MONEY_LOW = 0.75f;
inline constexpr float MONEY_HIGH = 2.1f;
inline constexpr float BOOSTER = 2.0f;
inline constexpr float FLOAT_RISE = 0.1f;
// Each half of the bob (up, then down) lasts this long, with in-out-sine easing.
inline constexpr float HALF_PERIOD = 0.5f;

// A jewel's base height, drawn when it is activated: low if the draw is above 0.5, else high. Spawning a
// jewel therefore consumes one random draw, which anything replaying track generation must match.
float DrawMoneyHeight();

// Local height of a floating item `t` seconds after its bob started, given where it stood when the
// first tween first updated (`placedHeight`) and its base height `y0`.
float HeightAt(float placedHeight, float y0, float t);

}  // namespace item_float
}  // namespace track
