/*
 * Paces the main loop by advancing a deadline one period per call, sleeping off what is left and
 * reporting the time between calls.
 */
#include "engine/window/frame_pacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(int targetFrameRate)
    : FramePacer(
          targetFrameRate, [] { return Clock::now(); },
          [](Clock::duration duration) { std::this_thread::sleep_for(duration); }) {}

FramePacer::FramePacer(int targetFrameRate, NowFunction now, SleepFunction sleep)
    : targetFrameRate_(targetFrameRate), now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond;
}

double FramePacer::WaitForNextFrame() {
    Clock::time_point now = now_();
    if (!started_) {
        started_ = true;
        lastFrame_ = now;
        deadline_ = now;
        return 0.0;
    }
    // While unpaced the deadline stands still; once a rate is set again, the lateness check below
    // brings it up to date.
    if (targetFrameRate_ > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / targetFrameRate_));
        deadline_ += period;
        if (now < deadline_) {
            sleep_(deadline_ - now);
            // Read again, so the sleep counts towards the elapsed time.
            now = now_();
        } else if (now - deadline_ > period) {
            // With a 10 ms period, 5 ms late keeps the grid, 15 ms late restarts it here.
            deadline_ = now;
        }
    }
    const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    return elapsed;
}

}  // namespace engine
