#pragma once

#include "engine/loop/frame_stage.h"

namespace engine {

class HttpClient;

// Moves the HTTP client's transfers on first thing every frame, so completions run on the main
// loop before the frame's updates and the sequences waiting for them resume in the same frame.
class HttpStage : public FrameStage {
public:
    explicit HttpStage(HttpClient& client) : client_(client) {}
    void OnInput(Engine& engine) override;

private:
    HttpClient& client_;
};

}  // namespace engine
