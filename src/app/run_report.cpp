/*
 * Turns the figures gathered over a run into lines of text on the caller's stream, and asks the
 * system for the process's peak memory. The two printers only read the figures and do not depend
 * on each other. Each switches the stream to fixed notation, changes the precision as it goes, and
 * returns to the default notation at its end.
 */
#include "app/run_report.h"

#include <sys/resource.h>

#include <iomanip>

#include "tools/autoplay/autoplay_hooks.h"

namespace app {
namespace {

// The divisor for the percentages and the limit for the count of slow frames. The printed lines
// spell out "20 ms" themselves, so a new value here needs new wording there.
constexpr double FRAME_BUDGET_MS = 20.0;

}  // namespace

// A precision stays on the stream until the next setprecision, so the order of the output matters:
// moving a line can change its number of decimals.
void PrintStats(std::ostream& out, const RunFigures& figures) {
    const engine::FrameTimeRecorder& times = figures.frameTimes;
    out << std::fixed << std::setprecision(2);
    out << "frames: " << figures.frames << "\n";
    // The times have two decimals and the shares one: a median of 5 ms and a 99th percentile of 15
    // ms print as 25.0% / 75.0%.
    out << "frame time: median " << times.Median() << " ms, 99th percentile " << times.Percentile(99.0)
        << " ms, max " << times.Max() << " ms (" << std::setprecision(1)
        << 100.0 * times.Median() / FRAME_BUDGET_MS << "% / "
        << 100.0 * times.Percentile(99.0) / FRAME_BUDGET_MS << "% of the 20 ms frame)\n";
    // The share is taken only when frames were recorded, which avoids dividing by zero. With 3 of
    // 200 frames over the budget it prints 1.5%.
    const std::size_t over = times.CountAbove(FRAME_BUDGET_MS);
    out << "over the 20 ms frame: " << over << " frames ("
        << (times.Count() > 0 ? 100.0 * static_cast<double>(over) / static_cast<double>(times.Count()) : 0.0)
        << "%)\n";
    const engine::FrameTimeRecorder& steady = figures.steadyFrameTimes;
    // Back to two decimals, which then hold for the rest of the function.
    out << std::setprecision(2) << "between level loads: median " << steady.Median()
        << " ms, 99th percentile " << steady.Percentile(99.0) << " ms, max " << steady.Max() << " ms\n";
    out << "level loads: " << figures.loadFrameTimes.Count() << " frames, longest "
        << figures.loadFrameTimes.Max() << " ms\n";
    const engine::FrameTimeRecorder& building = figures.shaderBuildFrameTimes;
    const engine::FrameTimeRecorder& built = figures.shaderFreeFrameTimes;
    out << "frames that built shaders: " << building.Count();
    if (figures.heldFrames > 0) out << " (" << figures.heldFrames << " of them held back unshown)";
    out << ", longest " << building.Max() << " ms\n";
    out << "the frames that built none: median " << built.Median() << " ms, 99th percentile "
        << built.Percentile(99.0) << " ms, max " << built.Max() << " ms\n";
    out << "loading screen: " << figures.loading.statesWarmed << " pipeline states drawn ahead in "
        << figures.loading.frames << " frames, " << figures.loading.seconds * 1000.0 << " ms, ended at "
        << figures.loading.endedAtMilliseconds << " ms on the steady clock\n";
    out << "pipeline states first drawn by the game's frames: " << figures.pipelineStatesAfterLoading << "\n";
    out << "textures uploaded by the game's frames: " << figures.textureUploadsAfterLoading
        << ", the first frame that drew the world " << figures.textureUploadsInFirstFrame << "\n";
    out << "longest wait for the next shown frame: " << figures.longestWaitForAFrame << " ms\n";
    out << "draw calls: " << figures.lastFrame.drawCalls << " (last frame), " << figures.peakDrawCalls
        << " (most in a frame)\n";
    out << "world resolution: " << figures.lastFrame.worldResolution
        << " of the frame's side (the UI at full resolution)\n";
    out << "triangles: " << figures.lastFrame.triangles << " (last frame), " << figures.peakTriangles
        << " (most in a frame)\n";
    out << std::defaultfloat;
}

void PrintReport(std::ostream& out, const RunFigures& figures, const tools::autoplay::AutoplayBot* bot) {
    // The bot writes before the number format is set here, so its lines start with the format the
    // caller left on the stream.
    if (bot != nullptr) bot->WriteReport(out);
    out << std::fixed << std::setprecision(2);
    out << "game seconds: " << figures.gameSeconds << "\n";
    out << "wall-clock seconds: " << figures.wallSeconds << "\n";
    // 120 game seconds in 40 wall-clock seconds give 3.0. A run with no measured wall time prints
    // 0.0 instead of dividing by zero.
    const double ratio = figures.wallSeconds > 0.0 ? figures.gameSeconds / figures.wallSeconds : 0.0;
    out << "speed: " << std::setprecision(1) << ratio << " x real time\n";
    const double stepsPerSecond =
        figures.wallSeconds > 0.0 ? static_cast<double>(figures.physicsSteps) / figures.wallSeconds : 0.0;
    out << "physics steps: " << figures.physicsSteps << " (" << std::setprecision(0) << stepsPerSecond
        << " per wall-clock second)\n";
    // Whole-number division drops the remainder: 2047 kilobytes print as 1 MiB.
    out << "peak memory: " << PeakMemoryKilobytes() / 1024 << " MiB\n";
    out << std::defaultfloat;
}

long PeakMemoryKilobytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    // Linux gives this field in kilobytes, which the division by 1024 in the report relies on.
    return usage.ru_maxrss;
}

}  // namespace app
