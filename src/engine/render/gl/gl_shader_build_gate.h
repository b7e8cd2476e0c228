#pragma once

#include <chrono>

namespace engine::gl {

// Whether a frame still has time to draw with a shader for the first time. A software renderer
// builds a shader's machine code at its first draw, several milliseconds each and many at once in
// a level's first frame or a shop's opening. A first draw that would likely end the frame past its
// budget (judged by what the first draws before it took) waits: the frame stops drawing and is
// held back, not shown, and the next frame draws again with the shaders built so far. The picture
// before stays on screen for those few frames while the game goes on, so no frame stalls it.
class ShaderBuildGate {
public:
    // A budget of 0 or less never holds a frame.
    explicit ShaderBuildGate(double budgetMilliseconds) : budgetMilliseconds_(budgetMilliseconds) {}

    void BeginFrame();
    // Asked before a draw with a shader that has not drawn yet; false holds the frame from here on.
    bool AllowsFirstDraw();
    bool Holding() const { return holding_; }
    // The first draws the frame has made so far.
    int FirstDraws() const { return firstDraws_; }
    // Whether the frame that just ended was held back.
    bool EndFrame();

    // However slow the machine, every few frames one is drawn whole: the screen never waits long.
    static constexpr int MOST_HELD_IN_A_ROW = 6;

private:
    using Clock = std::chrono::steady_clock;
    // Takes the time since the last first draw as what it cost (with the draws after it).
    void NoteLastFirstDrawEnded(Clock::time_point now);

    double budgetMilliseconds_;
    // What a first draw is expected to take: llvmpipe's usual, then a running average of those seen.
    double expectedMilliseconds_ = 8.0;
    Clock::time_point frameStart_{};
    Clock::time_point lastFirstDraw_{};
    bool firstDrawPending_ = false;
    bool holding_ = false;
    int heldInARow_ = 0;
    int firstDraws_ = 0;
};

}  // namespace engine::gl
