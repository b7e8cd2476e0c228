#pragma once

#include <memory>
#include <string>

#include "services/analytics/app_event_manager.h"
#include "services/http_post.h"

namespace services {

// Raw-body POSTs through the engine's HTTP client, fire and forget. Sends nothing when the
// engine has no client.
class EngineHttpPost : public HttpPost {
public:
    void PostRaw(const std::string& url, const std::string& body, const HttpHeaders& headers) override;
};

// The app's webhook sender for app events, made once the settings are known; none when
// "JandiWebhookURL" is empty. Tools (the developer panel) send through it.
void ConnectAppEventWebhook(const std::string& webhookUrl, const std::string& deviceId);
void DisconnectAppEventWebhook();
AppEventManager* AppEventWebhook();

}  // namespace services
