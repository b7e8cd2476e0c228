/*
 * Queues a backdrop blur, then a canvas pass that draws the tinted result over the whole canvas.
 */
#include "runner/ui_tweens/postprocessing_blur.h"

#include "engine/render/canvas2d.h"

namespace runner::ui {

void PostprocessingBlur::AppendPasses(engine::FrameDescription& frame, engine::Canvas2D& scratch,
                                      glm::vec2 canvasSize, float pixelsPerUnit) const {
    // Without a material, or while inactive, both the frame and scratch stay untouched.
    if (!postprocessMaterial || !IsActiveAndEnabled()) return;
    frame.passes.emplace_back(
        engine::BackdropBlurPass{postprocessMaterial->radius, postprocessMaterial->iterations});
    scratch.Begin(canvasSize, pixelsPerUnit);
    scratch.DrawBackdrop(engine::CanvasRect::FromPositionSize({0.0f, 0.0f}, canvasSize),
                         postprocessMaterial->tint);
    // Must follow the blur pass, whose output it draws.
    frame.passes.emplace_back(engine::CanvasPass{&scratch});
}

}  // namespace runner::ui
