/*
 * Picks, on each input step, between a plain poll and a bounded wait for requests sent since the
 * last wait.
 */
#include "engine/net/http_stage.h"

#include "engine/net/http_client.h"

namespace engine {

void HttpStage::OnInput(Engine& /*engine*/) {
    const HttpRequestId newest = client_.NewestRequestId();
    if (answersNextFrame_ && newest.value > waitedFor_.value) {
        const HttpRequestId after = waitedFor_;
        // Fixed before the drain, so requests sent by completions during it have higher ids and
        // get their own wait next time.
        waitedFor_ = newest;
        (void)client_.DrainNewerThan(
            after, std::chrono::milliseconds(static_cast<long long>(ANSWER_WAIT_SECONDS * 1000.0)));
        return;
    }
    client_.Poll();
}

}  // namespace engine
