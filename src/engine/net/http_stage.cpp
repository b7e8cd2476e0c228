#include "engine/net/http_stage.h"

#include "engine/net/http_client.h"

namespace engine {

void HttpStage::OnInput(Engine& /*engine*/) {
    if (answersNextFrame_ && client_.PendingCount() != 0) {
        const HttpClientSettings& settings = client_.Settings();
        const double limitSeconds = settings.connectTimeoutSeconds + settings.totalTimeoutSeconds + 1.0;
        (void)client_.Drain(std::chrono::milliseconds(static_cast<long long>(limitSeconds * 1000.0)));
        return;
    }
    client_.Poll();
}

}  // namespace engine
