#include "app/present_stage.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/trace/json_line.h"
#include "engine/window/image_file.h"
#include "engine/window/window.h"

namespace app {

PresentStage::PresentStage(engine::Window& window, engine::Renderer& renderer,
                           std::vector<ScreenshotRequest> screenshots)
    : window_(window), renderer_(renderer), pending_(std::move(screenshots)) {
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.at < b.at; });
}

void PresentStage::OnAfterFrame(engine::Engine& engine) {
    // A frame held back is partly drawn: the screen and the screenshots wait for the next one.
    if (renderer_.LastFrameHeld()) return;
    // Screenshots are taken at the app's running time, which goes on while the game is paused.
    // Small tolerance: it is a sum of frame times and may land a hair below an exact value.
    const double now = engine.RunningTime() + 1e-9;
    size_t taken = 0;
    while (taken < pending_.size() && pending_[taken].at <= now) {
        const ScreenshotRequest& request = pending_[taken++];
        auto image = renderer_.ReadFrame();
        auto saved = image ? engine::SavePng(*image, request.file.string())
                           : engine::Result<void>(engine::Error{image.error()});
        if (saved) {
            engine::Log::Info("screenshot",
                              "saved the frame of frame " + std::to_string(engine.FrameCount()));
        } else {
            failures_.push_back("screenshot " + request.file.string() + ": " + saved.error());
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
    if (!window_.IsHeadless() && !engine.RenderingSuspended()) window_.SwapBuffers();
}

std::vector<std::string> PresentStage::Problems() const {
    std::vector<std::string> problems = failures_;
    for (const ScreenshotRequest& request : pending_) {
        problems.push_back("screenshot " + request.file.string() + " at " + engine::FormatNumber(request.at) +
                           " s was not taken: the run ended before that time");
    }
    return problems;
}

}  // namespace app
