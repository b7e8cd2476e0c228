#pragma once

#include <memory>

#include "engine/loop/frame_stage.h"
#include "engine/render/camera.h"
#include "engine/render/canvas2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class Renderer;
class TextRasterizer;
class Window;
}  // namespace engine

namespace app {

// What the window shows while the game's own scenes are not wired in: a slowly travelling view
// down a stretch of pastel track with walls, a jewel and a runner, and the game's name. It draws
// straight to the renderer every frame, owning no scene objects.
class FallbackView : public engine::FrameStage {
public:
    FallbackView(engine::Window& window, engine::Renderer& renderer,
                 std::shared_ptr<engine::TextRasterizer> rasterizer);

    void OnRender(engine::Engine& engine) override;

private:
    void BuildWorld(float time);
    void BuildCanvas(glm::ivec2 size);

    engine::Window& window_;
    engine::Renderer& renderer_;
    std::shared_ptr<engine::TextCache> text_;
    engine::Canvas2D canvas_;
    engine::DrawList world_;
    engine::Lighting lighting_;
    engine::Camera camera_;
    std::shared_ptr<engine::Mesh> tile_, block_, gem_, body_, sphere_;
    std::shared_ptr<engine::Material> sky_, tileLight_, tileDark_, blocks_, jewel_, skin_, eye_;
};

}  // namespace app
