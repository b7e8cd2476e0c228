/*
 * Draws the renderer's listed pipeline states ahead of the game, and writes such a list from the
 * states a renderer drew with. ReadStates hands the list to the renderer, then WarmOneFrame is to
 * be called for as long as Warming is true. The renderer keeps the count of states left; this
 * class adds the progress, the timing and the figures.
 */
#include "app/loading_screen.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace app {
namespace {

constexpr const char* TAG = "loading";

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void LoadingScreen::ShowFirstFrame() {
    // A negative progress stands for a screen without its bar.
    renderer_.DrawLoadingScreen(window_.DrawableSize(), -1.0f);
    window_.SwapBuffers();
}

engine::Result<void> LoadingScreen::ReadStates(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Warning(
            TAG, "no pipeline state list at " + file.string() + ": the game's first frames build them");
        // A missing list counts as success, so the run goes on without warming.
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return renderer_.SetPipelineStatesToWarm(text.str(), file.string());
}

bool LoadingScreen::Warming() const {
    return renderer_.PipelineStatesLeftToWarm() > 0;
}

void LoadingScreen::WarmOneFrame() {
    // The first call fixes the total and starts the clock, so time spent between reading the list
    // and this frame is not counted.
    if (figures_.frames == 0) {
        figures_.statesWarmed = renderer_.PipelineStatesLeftToWarm();
        total_ = renderer_.PipelineStatesToWarm();
        start_ = std::chrono::steady_clock::now();
    }
    const glm::ivec2 size = window_.DrawableSize();
    renderer_.WarmPipelineStates(size, WARM_MILLISECONDS_A_FRAME);
    // With 40 states in all and 10 left this is 1 - 10/40 = 0.75. A total of zero counts as done,
    // which also avoids dividing by it.
    const double done = total_ > 0 ? 1.0 - static_cast<double>(renderer_.PipelineStatesLeftToWarm()) /
                                               static_cast<double>(total_)
                                   : 1.0;
    renderer_.DrawLoadingScreen(size,
                                SecondsSince(start_) >= BAR_AFTER_SECONDS ? static_cast<float>(done) : -1.0f);
    window_.SwapBuffers();
    ++figures_.frames;
    // Checked after the swap, so the time includes showing the last frame.
    if (!Warming()) {
        figures_.seconds = SecondsSince(start_);
        figures_.endedAtMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
    }
}

engine::Result<void> WritePipelineStates(const engine::Renderer& renderer,
                                         const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return engine::Error{"cannot write " + file.string()};
    out << "# Pipeline states the game draws with, drawn ahead on the loading screen "
           "(--pipeline-states-out).\n";
    for (const std::string& line : renderer.DrawnPipelineStates()) out << line << "\n";
    // Closing flushes what is still buffered, so a full disk may show only now; the stream is
    // therefore tested again after it.
    out.close();
    if (!out) return engine::Error{"cannot write " + file.string()};
    return {};
}

}  // namespace app
