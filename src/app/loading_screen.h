#pragma once

#include <chrono>
#include <filesystem>

#include "engine/base/result.h"

namespace engine {
class Renderer;
class Window;
}  // namespace engine

namespace app {

// What the loading screen did, for --stats.
struct LoadingFigures {
    std::size_t statesWarmed = 0;
    int frames = 0;
    double seconds = 0.0;
    // When it ended on the steady clock (CLOCK_MONOTONIC here), to set beside a driver's own log.
    double endedAtMilliseconds = 0.0;
};

// The loading screen of a windowed run. A software renderer builds machine code at each pipeline
// state's first draw, several milliseconds each, and a level's first frame draws dozens: the
// screen draws every state of the list the game ships ahead of the game, a few a frame, so that
// no frame of the game builds one and no loading frame takes long. After 0.3 s it shows a bar.
// Its frames are the frame loop's first ones, one a call, so a browser page shows each of them.
class LoadingScreen {
public:
    LoadingScreen(engine::Window& window, engine::Renderer& renderer)
        : window_(window), renderer_(renderer) {}

    // Shows the screen's first frame at once.
    void ShowFirstFrame();
    // Reads the list of states from `file`; a list that does not read is an error naming its
    // file and line, a missing one warms nothing.
    engine::Result<void> ReadStates(const std::filesystem::path& file);
    // Whether states of the list are still to be drawn.
    bool Warming() const;
    // One frame of the screen: states drawn for about WARM_MILLISECONDS_A_FRAME, then the screen
    // (with its bar once due) over them, shown.
    void WarmOneFrame();
    // Complete once the screen is no longer warming.
    const LoadingFigures& Figures() const { return figures_; }

    static constexpr double BAR_AFTER_SECONDS = 0.3;
    // Warming a frame keeps within; one state more may pass it.
    static constexpr double WARM_MILLISECONDS_A_FRAME = 20.0;

private:
    engine::Window& window_;
    engine::Renderer& renderer_;
    std::size_t total_ = 0;
    std::chrono::steady_clock::time_point start_;
    LoadingFigures figures_;
};

// Writes every pipeline state `renderer` drew with into `file`, one a line.
engine::Result<void> WritePipelineStates(const engine::Renderer& renderer, const std::filesystem::path& file);

}  // namespace app
