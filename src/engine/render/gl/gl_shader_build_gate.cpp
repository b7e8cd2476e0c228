#include "engine/render/gl/gl_shader_build_gate.h"

#include <algorithm>

namespace engine::gl {

namespace {

// How much each new first draw moves the expectation, and the most one may count for: a shader
// missing from the driver's cache takes far longer once, and must not make every later frame
// wary.
constexpr double AVERAGING = 0.3;
constexpr double LONGEST_COUNTED = 20.0;

}  // namespace

void ShaderBuildGate::NoteLastFirstDrawEnded(Clock::time_point now) {
    if (!firstDrawPending_) return;
    firstDrawPending_ = false;
    const double took = std::chrono::duration<double, std::milli>(now - lastFirstDraw_).count();
    expectedMilliseconds_ += AVERAGING * (std::min(took, LONGEST_COUNTED) - expectedMilliseconds_);
}

void ShaderBuildGate::BeginFrame() {
    frameStart_ = Clock::now();
    holding_ = false;
    firstDraws_ = 0;
}

bool ShaderBuildGate::AllowsFirstDraw() {
    if (holding_) return false;
    const Clock::time_point now = Clock::now();
    NoteLastFirstDrawEnded(now);
    if (budgetMilliseconds_ > 0.0 && heldInARow_ < MOST_HELD_IN_A_ROW) {
        const double drawn = std::chrono::duration<double, std::milli>(now - frameStart_).count();
        // The frame's first first draw always goes ahead: a frame held before any would gain nothing.
        holding_ = firstDraws_ > 0 && drawn + expectedMilliseconds_ > budgetMilliseconds_;
        if (holding_) return false;
    }
    ++firstDraws_;
    lastFirstDraw_ = now;
    firstDrawPending_ = true;
    return true;
}

bool ShaderBuildGate::EndFrame() {
    NoteLastFirstDrawEnded(Clock::now());
    heldInARow_ = holding_ ? heldInARow_ + 1 : 0;
    return holding_;
}

}  // namespace engine::gl
