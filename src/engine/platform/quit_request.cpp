/*
 * Latches the first quit request: later calls return early, keeping the first reason and logging
 * once.
 */
#include "engine/platform/quit_request.h"

#include "engine/platform/log.h"

namespace engine {

void QuitRequest::Request(std::string_view reason) {
    if (requested_) {
        return;
    }
    requested_ = true;
    reason_ = std::string(reason);
    Log::Info("app", "quit requested: " + reason_);
}

}  // namespace engine
