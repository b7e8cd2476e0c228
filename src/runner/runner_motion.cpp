/*
 * Computes the runner's shape, speeds, turn time and push-back from arguments and constants alone.
 * Nothing is kept between calls, so ramping means passing each returned speed back in.
 */
#include "runner/runner_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace runner {

glm::vec3 ShapeScale(float deformation) {
    const float v = std::clamp(deformation, -1.0f, 1.0f);
    const float a = v * DEFORMATION_FIGURE;
    float width = 1.0f + a * (v > 0.0f ? 1.35f : 1.0f);
    float height = 1.0f - a * (v > 0.0f ? 1.0f : 1.35f);
    // At deformation 1, width 1.81 and height 0.4 differ by 1.41, so width gains about 0.21 and
    // ends near 2.22 after the 1.1 factor.
    const float d = std::fabs(width - height) * 0.15f;
    if (width > height) {
        width += d;
    } else if (height > width) {
        height += d;
    }
    return {width * 1.1f, height * 1.1f, 0.4f * 1.1f};
}

float LevelSpeedFactor(int level) {
    return 0.7f + std::clamp(static_cast<float>(level) * 0.1f / 5.0f, 0.0f, 0.3f);
}

float SpeedAfterPass(float speed, float maxSpeed, float speedAdder) {
    return speed < maxSpeed ? speed + speedAdder : speed;
}

// Each step closes only 1% of the remaining gap, so this margin is what ends the ramp.
bool RampIsOver(float speed, float defaultSpeed) {
    return speed >= defaultSpeed - RAMP_STOP_MARGIN;
}

float RampStep(float speed, float defaultSpeed) {
    if (RampIsOver(speed, defaultSpeed)) return speed;
    return speed + (defaultSpeed - speed) * RAMP_LERP;
}

float TrailRate(float speed, float defaultSpeed) {
    return (speed - defaultSpeed) * TRAIL_RATE_PER_SPEED;
}

float TurnDuration(float offset, float speed, float stepSeconds) {
    // A standing runner would never finish the turn; give the tween an instant end instead of a
    // division by zero (the runner does not move anyway).
    if (speed <= 0.0f) return 0.0f;
    return (9.0f - offset) * 0.1f * std::numbers::pi_v<float> / speed * stepSeconds;
}

float HitPushPower(int step) {
    const float power = HIT_PUSH_POWER - static_cast<float>(step) * HIT_PUSH_DECAY;
    // The cutoff drops any rounding residue at step 20, where the power should be zero.
    return power > 1e-5f ? power : 0.0f;
}

}  // namespace runner
