#pragma once

#include "engine/loop/frame_stage.h"
#include "engine/net/http_types.h"

namespace engine {

class HttpClient;

// Moves the HTTP client's transfers on first thing every frame, so completions run on the main
// loop before the frame's updates and the sequences waiting for them resume in the same frame.
class HttpStage : public FrameStage {
public:
    explicit HttpStage(HttpClient& client) : client_(client) {}
    void OnInput(Engine& engine) override;

    // Headless runs are the same every time for a seed and a script: there every answer arrives
    // in the frame after its request was sent, the frame waiting for it in wall time. The wait
    // ends after ANSWER_WAIT_SECONDS (or the request's own time-outs, when shorter): a server
    // that takes longer, or never answers, costs a headless run that much once, not its full
    // time-out, and its answer comes in whichever later frame it arrives.
    void SetAnswersNextFrame(bool on) { answersNextFrame_ = on; }
    static constexpr double ANSWER_WAIT_SECONDS = 1.0;

private:
    HttpClient& client_;
    bool answersNextFrame_ = false;
    // Requests up to this one have had their wait.
    HttpRequestId waitedFor_;
};

}  // namespace engine
