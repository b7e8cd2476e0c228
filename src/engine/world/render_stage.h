#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/loop/frame_stage.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_pass.h"

namespace engine {

class Renderer;
class WorldContext;

// Draws the world each frame: collects the active mesh renderers, sprites, particles and lights
// into a world pass seen through CameraView::Main(), lets the pass providers add theirs after it
// (the UI canvas), and hands the frame to the renderer. Buffers are kept between frames.
class WorldRenderStage : public FrameStage {
public:
    // Called after the world pass is in the frame; appends passes (canvas, backdrop blur, ...).
    using PassProvider = std::function<void(FrameDescription& frame, glm::ivec2 viewport)>;
    // Called instead of the pass provider on frames that are not drawn: the part of a provider's
    // work the game reads back (the UI layout), without the drawing.
    using UndrawnFrameHook = std::function<void(glm::ivec2 viewport)>;

    // A null renderer draws nothing (the frame is still described, for tests and stats).
    WorldRenderStage(Engine& engine, Renderer* renderer);
    ~WorldRenderStage() override;

    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* GetRenderer() const { return renderer_; }
    // Pixel size of the image to draw; the window layer sets it every frame.
    void SetViewportSize(glm::ivec2 size);
    glm::ivec2 ViewportSize() const;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Providers run in the order added; the id removes one again.
    int AddPassProvider(PassProvider provider, UndrawnFrameHook onUndrawnFrame = nullptr);
    void RemovePassProvider(int id);

    // Collects and describes a frame without rendering it.
    const FrameDescription& BuildFrame();
    const FrameDescription& LastFrame() const { return frame_; }
    const DrawList& WorldDraws() const { return draws_; }

    // A headless renderer shows nothing, so by default its frames are still described for their
    // statistics. Turned off, headless frames skip collecting and recording and only run the
    // providers' undrawn-frame hooks; the renderer's statistics then stay empty.
    void SetDescribesHeadlessFrames(bool describes) { describesHeadlessFrames_ = describes; }
    bool DescribesHeadlessFrames() const { return describesHeadlessFrames_; }

    void OnRender(Engine& engine) override;

    WorldContext& Context() const { return context_; }

private:
    struct ProviderEntry {
        int id = 0;
        PassProvider provider;
        UndrawnFrameHook onUndrawnFrame;
    };

    void CollectDraws(uint32_t cullingMask);
    void FillLighting(Lighting& lighting) const;

    WorldContext& context_;
    Renderer* renderer_ = nullptr;
    DrawList draws_;
    FrameDescription frame_;
    std::vector<ProviderEntry> providers_;
    int nextProviderId_ = 1;
    bool describesHeadlessFrames_ = true;
};

}  // namespace engine
