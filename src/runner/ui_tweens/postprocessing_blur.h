#pragma once

#include <array>
#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/render_pass.h"
#include "engine/scene/component.h"

namespace engine {
class Canvas2D;
}

namespace runner::ui {

// The two passes of a full-screen blur: the first blurs the rendered image into the renderer's
// blur target, the second draws that target back over the frame, tinted.
struct TwoPassBlurMaterial {
    float radius = 1.0f;
    int iterations = 2;
    glm::vec4 tint{1.0f};
};

// A full-screen blur after the camera has drawn (the dreamy background behind a shop or menu).
// The render stage calls AppendPasses after the camera's own passes.
class PostprocessingBlur : public engine::Component {
public:
    std::shared_ptr<TwoPassBlurMaterial> postprocessMaterial = std::make_shared<TwoPassBlurMaterial>();

    // Pass 0 through the renderer's blur into its temporary target, pass 1 from that target into
    // the frame. `scratch` is a canvas the caller keeps alive until the frame is drawn.
    void AppendPasses(engine::FrameDescription& frame, engine::Canvas2D& scratch, glm::vec2 canvasSize,
                      float pixelsPerUnit) const;
};

}  // namespace runner::ui
