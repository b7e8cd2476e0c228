/*
 * Walks the passes of a frame and adds up draw calls, triangles and instances. Passes with a draw
 * list go through PrepareDrawList, canvas passes are counted from their batches, and blur passes
 * by formula. The single prepared_ member serves every draw list in turn, so its counts are added
 * right after each call.
 */
#include "engine/render/null_renderer.h"

#include "engine/render/canvas2d.h"

namespace engine {

void NullRenderer::Render(const FrameDescription& frame, glm::ivec2 size) {
    // The statistics cover one frame only, whereas frames_ keeps counting.
    stats_ = {};
    ++frames_;
    // If hiddenPasses reaches the number of passes, nothing is counted.
    for (std::size_t index = frame.hiddenPasses; index < frame.passes.size(); ++index) {
        const RenderPass& pass = frame.passes[index];
        ++stats_.passes;
        if (const auto* world = std::get_if<WorldPass>(&pass)) {
            if (world->background) ++stats_.drawCalls;
            if (world->draws) {
                // The size is raised to at least 1 x 1, so culling never works with a zero-sized
                // viewport.
                PrepareDrawList(*world->draws, world->camera.position, world->camera.Forward(), prepared_,
                                WorldCulling(*world, glm::vec2(glm::max(size, glm::ivec2(1)))));
                stats_.meshDrawCalls += prepared_.DrawCount();
                stats_.drawCalls += prepared_.DrawCount();
                stats_.triangles += prepared_.triangles;
                stats_.instances +=
                    static_cast<int>(prepared_.instances.size() + prepared_.billboards.size());
            }
            if (world->filters.radialBlur && world->filters.radialBlurStrength > 0.0f) ++stats_.drawCalls;
        } else if (const auto* canvas = std::get_if<CanvasPass>(&pass)) {
            // A pass without a canvas still counts as a pass but adds no draw calls.
            if (!canvas->canvas) continue;
            const int batches = static_cast<int>(canvas->canvas->Batches().size());
            stats_.canvasDrawCalls += batches;
            stats_.drawCalls += batches;
            stats_.triangles += canvas->canvas->QuadCount() * 2;
        } else if (const auto* model = std::get_if<CanvasModelPass>(&pass)) {
            if (!model->draws) continue;
            // The eye sits over the canvas centre, looking along +z. With the default sizes it is
            // at (540, 960, -2000), in front of the visible range, which starts at z = -1000.
            PrepareDrawList(*model->draws, glm::vec3(model->canvasSize * 0.5f, -model->depthRange), {0, 0, 1},
                            prepared_);
            stats_.meshDrawCalls += prepared_.DrawCount();
            stats_.drawCalls += prepared_.DrawCount();
            stats_.triangles += prepared_.triangles;
            stats_.instances += static_cast<int>(prepared_.instances.size() + prepared_.billboards.size());
        } else if (const auto* blur = std::get_if<BackdropBlurPass>(&pass)) {
            // One downsample, then a horizontal and a vertical pass per iteration.
            stats_.drawCalls += 1 + 2 * std::max(blur->iterations, 1);
        }
    }
}

Result<Image> NullRenderer::ReadFrame() const {
    return Error{"render: the headless renderer has no image"};
}

}  // namespace engine
