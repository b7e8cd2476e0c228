#include "engine/loop/clock.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// Frame times that are whole multiples of the step (headless runs) must give whole steps even
// after rounding of the accumulated sum.
constexpr double STEP_SLACK = 1e-9;

}  // namespace

Clock::Clock(ClockSettings settings) : settings_(settings) {
    assert(settings_.fixedDeltaTime > 0.0 && "the physics step must be positive");
}

void Clock::BeginFrame(double unscaledDelta) {
    unscaledDelta = std::max(unscaledDelta, 0.0);
    ++frameCount_;
    runningTime_ += unscaledDelta;
    if (paused_) {
        unscaledDeltaTime_ = 0.0;
        deltaTime_ = 0.0;
        return;
    }
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    deltaTime_ = std::min(unscaledDelta * timeScale_, settings_.maxDeltaTime);
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
}

int Clock::TakePhysicsSteps() {
    const double step = settings_.fixedDeltaTime;
    auto steps = static_cast<int64_t>(std::floor((accumulator_ + STEP_SLACK) / step));
    if (steps <= 0) return 0;
    if (steps > settings_.maxPhysicsStepsPerFrame) {
        // Drop the time the cap cut off, keep the fraction of a step already under way.
        steps = settings_.maxPhysicsStepsPerFrame;
        accumulator_ = std::fmod(accumulator_, step);
    } else {
        accumulator_ -= static_cast<double>(steps) * step;
    }
    accumulator_ = std::max(accumulator_, 0.0);
    return static_cast<int>(steps);
}

void Clock::BeginPhysicsStep() {
    ++physicsStepCount_;
    fixedTime_ += settings_.fixedDeltaTime;
    inPhysicsStep_ = true;
}

}  // namespace engine
