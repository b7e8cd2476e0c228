#pragma once

#include <cstdint>

namespace engine {

struct ClockSettings {
    double fixedDeltaTime = 0.02;
    // Game time one frame may advance at most: a stall or a return from the background never
    // fast-forwards the run.
    double maxDeltaTime = 1.0 / 3.0;
    // Enough steps for a full clamped frame at the default step; a smaller step gets cut here.
    int maxPhysicsStepsPerFrame = 17;
};

// The game's clocks: scaled game time, unscaled time, the fixed physics step and its accumulator.
// Inside a physics step Time and DeltaTime read the physics clock, as the step callbacks expect.
class Clock {
public:
    explicit Clock(ClockSettings settings = {});

    // Advances by one frame of unscaledDelta real seconds (negative reads as zero). While paused
    // only the frame count and the running time move.
    void BeginFrame(double unscaledDelta);
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    // How many physics steps this frame owes; consumes them from the accumulator.
    int TakePhysicsSteps();
    void BeginPhysicsStep();
    void EndPhysicsStep() { inPhysicsStep_ = false; }

    double Time() const { return inPhysicsStep_ ? fixedTime_ : time_; }
    double FrameTime() const { return time_; }
    double FixedTime() const { return fixedTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    // Seconds the app has run, paused or not: what input scripts, --at and --quit-after count.
    double RunningTime() const { return runningTime_; }
    float DeltaTime() const { return inPhysicsStep_ ? FixedDeltaTime() : static_cast<float>(deltaTime_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float FixedDeltaTime() const { return static_cast<float>(settings_.fixedDeltaTime); }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    // Seconds between frames the window layer should aim for; 0 for as fast as possible.
    double TargetFrameInterval() const { return targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0; }

    uint64_t FrameCount() const { return frameCount_; }
    uint64_t PhysicsStepCount() const { return physicsStepCount_; }
    const ClockSettings& Settings() const { return settings_; }

private:
    ClockSettings settings_;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double runningTime_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double accumulator_ = 0.0;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = 60;
    uint64_t frameCount_ = 0;
    uint64_t physicsStepCount_ = 0;
    bool inPhysicsStep_ = false;
    bool paused_ = false;
};

}  // namespace engine
