#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/canvas/ui_node_painter.h"
#include "engine/canvas/ui_tree.h"
#include "engine/render/canvas2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_pass.h"
#include "engine/render/text_cache.h"

namespace engine {

class Engine;
class UiContext;
class WorldRenderStage;

// Draws the UI after the world: every active canvas through Canvas2D into canvas passes, 3D objects
// placed under a canvas into canvas model passes at their place in the draw order, and, while some
// UI asks for it, a backdrop blur pass before the first image that shows the backdrop or the first
// node on layer 20 (popups draw their content there, above the blur).
class CanvasRenderStage {
public:
    // `text` may have no rasterizer (no fonts): labels then draw nothing.
    CanvasRenderStage(Engine& engine, std::shared_ptr<TextCache> text,
                      std::shared_ptr<const SpriteAtlas> atlas = nullptr);
    ~CanvasRenderStage();
    CanvasRenderStage(const CanvasRenderStage&) = delete;
    CanvasRenderStage& operator=(const CanvasRenderStage&) = delete;

    BackdropBlurPass blur{1.0f, 2};
    Lighting modelLighting;

    // Lays out the UI for `viewport` (frame pixels) and appends its passes to `frame`. The
    // recordings live until the next call.
    void AppendPasses(FrameDescription& frame, glm::ivec2 viewport);
    // What AppendPasses does that the game reads back, for frames that are not drawn: lays out the
    // UI for `viewport` (writing the rectangles and buttons' interactability) and records nothing.
    void LayOut(glm::ivec2 viewport);

    // Appends the UI after the world pass of `world` on every frame it renders, until disconnected
    // or destroyed (destroy this stage before the world's stages).
    void ConnectTo(WorldRenderStage& world);
    void Disconnect();

    int LastQuadCount() const { return lastQuads_; }

private:
    class PassAssembler;

    Canvas2D& NextCanvas(glm::vec2 canvasSize, float pixelsPerUnit);
    DrawList& NextDrawList();

    UiContext& context_;
    std::shared_ptr<const SpriteAtlas> atlas_;
    std::shared_ptr<TextCache> text_;
    std::vector<std::unique_ptr<Canvas2D>> canvases_;
    std::vector<std::unique_ptr<DrawList>> drawLists_;
    std::size_t canvasesUsed_ = 0;
    std::size_t drawListsUsed_ = 0;
    int lastQuads_ = 0;
    UiTreeBuilder treeBuilder_;
    // The buttons' tints of the frame being assembled (kept for their storage).
    UiNodePainter::Tints tints_;
    WorldRenderStage* world_ = nullptr;
    int providerId_ = 0;
};

// Makes the canvas stage and connects it to the world's render stage: the app's one call.
[[nodiscard]] std::unique_ptr<CanvasRenderStage> InstallCanvasStage(Engine& engine, WorldRenderStage& world,
                                                                    std::shared_ptr<TextCache> text);

}  // namespace engine
