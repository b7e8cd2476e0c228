#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Holds the loop to a target frame rate without vsync: each frame ends on a fixed deadline grid,
// and a frame that ran long moves the grid instead of making the next frames rush to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using NowFunction = std::function<Clock::time_point()>;
    using SleepFunction = std::function<void(Clock::duration)>;

    explicit FramePacer(int targetFrameRate);
    // For tests: a hand-driven clock and a sleep that only records.
    FramePacer(int targetFrameRate, NowFunction now, SleepFunction sleep);

    // Zero or less runs unpaced.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return targetFrameRate_; }

    // Sleeps until this frame's deadline and returns the seconds since the previous call.
    double WaitForNextFrame();

private:
    int targetFrameRate_ = 0;
    NowFunction now_;
    SleepFunction sleep_;
    Clock::time_point deadline_{};
    Clock::time_point lastFrame_{};
    bool started_ = false;
};

}  // namespace engine
