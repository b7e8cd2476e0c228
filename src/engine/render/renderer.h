#pragma once

#include <glm/vec2.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/render/image.h"
#include "engine/render/render_pass.h"

namespace engine {

class Texture;

// Counted for the frame last rendered.
struct FrameStats {
    int drawCalls = 0;      // every draw submission, full-screen passes included
    int meshDrawCalls = 0;  // instanced mesh and billboard draws only
    int canvasDrawCalls = 0;
    int triangles = 0;
    int instances = 0;
    int passes = 0;
    // The share of the frame's side the world was drawn at (1 = full resolution).
    float worldResolution = 1.0f;
    // Draws with a shader that had not drawn before: a software renderer builds its machine code.
    int firstDraws = 0;
    // Draws with a pipeline state (program, target, blending, depth, textures) no draw had before,
    // warm-up draws aside: a software renderer builds machine code for each.
    int newPipelineStates = 0;
    // Textures sent to the GPU (made or changed since their last upload), warm-up uploads aside.
    int textureUploads = 0;
};

// Draws frames described as plain data. The GL backend draws for real; the null backend counts
// the same submissions without touching any GPU, for headless runs.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws every pass into an image `size` pixels large and shows it in the window, if any.
    virtual void Render(const FrameDescription& frame, glm::ivec2 size) = 0;
    // Where the frame goes in a window of `window` pixels: at `offset` (bottom-left), the rest of
    // the window filled with a soft, stretched copy of the frame. The frame's read-back then
    // shows the whole window. By default the frame fills the window.
    virtual void SetWindowArea(glm::ivec2 /*window*/, glm::ivec2 /*offset*/) {}
    virtual const FrameStats& Stats() const = 0;
    // The image of the last rendered frame, rows from the top.
    virtual Result<Image> ReadFrame() const = 0;
    virtual bool IsHeadless() const = 0;
    // Whether the last frame was held back unfinished while its shaders were built (a GL setting):
    // it must be neither shown nor read, and the window keeps the frame before.
    virtual bool LastFrameHeld() const { return false; }
    // Blocks until the GPU has finished every submitted frame (benchmarks, timing).
    virtual void WaitIdle() {}

    // Pipeline states, one line of text each (see the GL renderer's PipelineState): every one
    // drawn with so far, sorted.
    virtual std::vector<std::string> DrawnPipelineStates() const { return {}; }
    // The states to draw ahead of the game (a list in `text`, read from `source`), for a driver
    // that builds its code at a state's first draw. Ones drawn already are left out.
    virtual Result<void> SetPipelineStatesToWarm(std::string_view /*text*/, std::string_view /*source*/) {
        return {};
    }
    // Textures to upload ahead of the game with those states (their drawn mip levels included),
    // so that the frame that first draws one only binds it.
    virtual void SetTexturesToUpload(std::vector<std::shared_ptr<const Texture>> /*textures*/) {}
    // How many of those states and textures are still to be done, and how many there were.
    virtual std::size_t PipelineStatesLeftToWarm() const { return 0; }
    virtual std::size_t PipelineStatesToWarm() const { return 0; }
    // Draws the next of them for about `budgetMilliseconds` (at least one) into targets for
    // frames of `size`, touching no pixel anything shows; none are left after enough calls.
    virtual void WarmPipelineStates(glm::ivec2 /*size*/, double /*budgetMilliseconds*/) {}
    // A plain loading screen of `size` pixels, with a bar filled to `progress` (0 to 1) unless
    // that is negative; shown by the window's next swap. It needs no shader.
    virtual void DrawLoadingScreen(glm::ivec2 /*size*/, float /*progress*/) {}
};

}  // namespace engine
