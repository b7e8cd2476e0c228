#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/loop/frame_stage.h"

namespace engine {
class Renderer;
class Window;
}  // namespace engine

namespace app {

// The last stage of every frame: saves the screenshots whose time has come (the frame just drawn,
// read back from the renderer), then shows the frame in the window. Both happen after every render
// stage, whoever drew.
class PresentStage : public engine::FrameStage {
public:
    PresentStage(engine::Window& window, engine::Renderer& renderer,
                 std::vector<ScreenshotRequest> screenshots);

    void OnAfterFrame(engine::Engine& engine) override;

    // Screenshots that failed or whose time the run never reached, one message each.
    std::vector<std::string> Problems() const;

private:
    engine::Window& window_;
    engine::Renderer& renderer_;
    std::vector<ScreenshotRequest> pending_;  // sorted by time
    std::vector<std::string> failures_;
};

}  // namespace app
