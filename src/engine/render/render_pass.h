#pragma once

#include <cstddef>
#include <memory>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"

namespace engine {

class Canvas2D;

// Post effects on a world pass's image.
struct ImageFilters {
    bool radialBlur = false;
    float radialBlurStrength = 0.5f;         // 0 none .. 1 strong streaks
    glm::vec2 radialBlurCenter{0.5f, 0.5f};  // in [0, 1], y up
};

// The 3D world seen through a perspective camera, over the gradient background.
// Pointers in passes are read during Render() only; the caller keeps them alive for that call.
struct WorldPass {
    Camera camera;
    const DrawList* draws = nullptr;
    std::shared_ptr<const Material> background;  // ShaderKind::Gradient, drawn behind everything
    Lighting lighting;
    ImageFilters filters;
    bool clearDepth = true;
};

// 2D canvas drawing over whatever is below (HUD, popups, their backdrop).
struct CanvasPass {
    const Canvas2D* canvas = nullptr;
};

// 3D objects placed in canvas space (x right, y up, origin bottom-left, canvas units; +z goes into
// the screen) with their own cleared depth: live characters in shop cells, objects above a popup.
struct CanvasModelPass {
    const DrawList* draws = nullptr;
    glm::vec2 canvasSize{1080.0f, 1920.0f};
    Lighting lighting;
    float depthRange = 2000.0f;  // z in [-depthRange/2, depthRange/2] is visible
};

// Blurs everything drawn so far into the backdrop texture that Canvas2D::DrawBackdrop shows
// (the soft background behind popups). The frame itself is left as it is.
struct BackdropBlurPass {
    float radius = 1.0f;  // blur spread; 1 is a strong frosted-glass look
    int iterations = 2;
};

using RenderPass = std::variant<WorldPass, CanvasPass, CanvasModelPass, BackdropBlurPass>;

// One frame: passes draw in order into the same image.
struct FrameDescription {
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<RenderPass> passes;
    // The first `hiddenPasses` passes lie under an opaque drawing over the whole frame later on (a
    // full-screen ad): renderers skip them, since nothing of them could be seen.
    std::size_t hiddenPasses = 0;
};

}  // namespace engine
