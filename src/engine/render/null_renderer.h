#pragma once

#include "engine/render/batching.h"
#include "engine/render/renderer.h"

namespace engine {

// The headless renderer: groups and counts every submission exactly as the GL renderer would, so
// headless runs report the same draw calls, and touches no GPU.
class NullRenderer : public Renderer {
public:
    void Render(const FrameDescription& frame, glm::ivec2 size) override;
    const FrameStats& Stats() const override { return stats_; }
    Result<Image> ReadFrame() const override;
    bool IsHeadless() const override { return true; }
    int FramesRendered() const { return frames_; }

private:
    FrameStats stats_;
    PreparedDrawList prepared_;
    int frames_ = 0;
};

}  // namespace engine
