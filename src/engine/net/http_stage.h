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

    // Headless runs are the same every time for a seed and a script: there every answer arrives
    // in the frame after its request was sent, the frame waiting (in wall time, never longer than
    // the request's own time-outs) until it has.
    void SetAnswersNextFrame(bool on) { answersNextFrame_ = on; }

private:
    HttpClient& client_;
    bool answersNextFrame_ = false;
};

}  // namespace engine
