#pragma once

#include <cstdint>
#include <ostream>

#include "app/loading_screen.h"
#include "engine/render/frame_time_recorder.h"
#include "engine/render/renderer.h"

namespace tools::autoplay {
class AutoplayBot;
}

namespace app {

// What the loop measured over the whole run.
struct RunFigures {
    uint64_t frames = 0;
    uint64_t physicsSteps = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    // Work time of each frame (the engine's frame and the present), milliseconds.
    engine::FrameTimeRecorder frameTimes;
    // The same split: frames that built a scene (a level load) and all the others.
    engine::FrameTimeRecorder loadFrameTimes;
    engine::FrameTimeRecorder steadyFrameTimes;
    // Another split: frames that drew with a shader for the first time (or were held back for
    // that), and all the others.
    engine::FrameTimeRecorder shaderBuildFrameTimes;
    engine::FrameTimeRecorder shaderFreeFrameTimes;
    engine::FrameStats lastFrame;
    int peakDrawCalls = 0;
    int peakTriangles = 0;
    // Frames held back unshown while their shaders were built.
    uint64_t heldFrames = 0;
    // The longest time between the ends of two frames that were shown (or, headless, drawn):
    // what a player waits for the picture to move on, pacing and held frames included.
    double longestWaitForAFrame = 0.0;
    // The loading screen's warm-up, and the pipeline states the game's frames drew first after it.
    LoadingFigures loading;
    int pipelineStatesAfterLoading = 0;
    // Textures the game's frames uploaded: made or changed since the loading screen (text lines,
    // mostly), in all and in the first frame that drew the world.
    int textureUploadsAfterLoading = 0;
    int textureUploadsInFirstFrame = 0;
    bool firstFrameCounted = false;
};

// --stats: frame-time median, 99th percentile and maximum against the 20 ms budget of 50 frames a
// second, the frames over that budget, level loads apart from steady frames, draw calls and
// triangles.
void PrintStats(std::ostream& out, const RunFigures& figures);

// --report: the bot's figures when a bot played, then game and wall-clock seconds and their ratio,
// physics steps per wall-clock second and the peak memory of the process.
void PrintReport(std::ostream& out, const RunFigures& figures, const tools::autoplay::AutoplayBot* bot);

// The process's peak resident memory in kilobytes (0 when the system does not say).
long PeakMemoryKilobytes();

}  // namespace app
