#pragma once

#include <memory>

#include "engine/base/result.h"
#include "engine/render/renderer.h"

namespace engine {

struct GlRendererSettings {
    // Multisampling of the frame's colour and depth; clamped to what the device offers, 0 = off.
    int msaaSamples = 4;
    // Draws each canvas batch and mesh material with a shader holding only what it uses; off,
    // every draw takes the whole canvas or mesh shader (the same pixels, slower on a software
    // renderer).
    bool lighterShaders = true;
    // The world pass's share of the frame's side (1 = every pixel, at least 0.25). Below 1 the
    // 3D world is drawn into a smaller target and stretched over the frame with linear filtering
    // before the canvas draws at full size, so text and icons stay crisp: a software rasteriser
    // pays for every pixel it shades.
    float worldResolution = 1.0f;
    // A single-sampled frame that fills the window is drawn straight into the window's own
    // framebuffer instead of a frame target copied there at the end: a software rasteriser then
    // shades no copy of the frame and is woken and waited for once less a frame. Mesa stores a
    // window's pixels upside down and rasterises into them with mirrored coordinates, which moves
    // a few edge pixels by one step of a colour channel; pictures compared byte for byte with
    // earlier ones (headless screenshots) keep the frame target.
    bool drawIntoWindow = true;
    // The drawing time a frame that draws with shaders for the first time keeps within: a first
    // draw likely to end past it holds the frame back (see ShaderBuildGate), and the next frame
    // draws again. 0 never holds a frame: each is drawn whole, however long its shaders take.
    // The game leaves it at 0. On llvmpipe (a level's first frame builds about ten shaders, 110 ms)
    // a budget of 30 ms kept every frame under 40 ms, but the picture waited as long as before for
    // the shaders (145 ms against 130 between shown frames), and the frames over 10 ms doubled.
    double shaderBuildBudgetMilliseconds = 0.0;
    // Keeps the book of pipeline states drawn (FrameStats::newPipelineStates, DrawnPipelineStates).
    // Each draw then reads a dozen GL states back, which costs next to nothing on a desktop driver
    // but stalls a browser, where every read waits for the GPU process: the game keeps it only for
    // --stats and --pipeline-states-out.
    bool bookPipelineStates = true;
};

// The OpenGL ES 3.0 renderer. Needs a current ES 3.0 context (the window makes one) and must be
// destroyed before that context.
Result<std::unique_ptr<Renderer>> CreateGlRenderer(const GlRendererSettings& settings = {});

}  // namespace engine
