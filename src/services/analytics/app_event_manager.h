#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"
#include "services/analytics/app_event_params.h"
#include "services/http_post.h"

namespace services {

// One line of a Jandi message card. Field order is the wire order: description, then title.
struct JandiConnectInfo {
    std::string description;
    std::string title;
};

// A Jandi incoming-webhook message. Field order is the wire order: body, connectColor, connectInfo.
struct JandiAppEvent {
    std::string body;
    std::string connectColor = "#FAC11B";
    std::vector<JandiConnectInfo> connectInfo;

    nlohmann::ordered_json ToJson() const;
};

// What goes over the wire for one message: the UTF-8 JSON body and the request headers.
struct JandiRequest {
    std::string body;
    services::HttpHeaders headers;
};

// Posts app events to a Jandi team chat through an incoming webhook. Nothing in the game sends one
// yet; it is there for a developer build to watch events live.
class AppEventManager {
public:
    // An empty `webhookUrl` switches sending off. The address carries the webhook's token, so it is
    // never logged.
    AppEventManager(services::HttpPost& http, std::string webhookUrl, std::string deviceId);

    // Fire and forget: the answer and any failure are ignored, nothing is retried.
    void SendAppEventToJandi(std::string_view eventName, std::optional<float> valueToSum = std::nullopt,
                             const services::AppEventParams* dicParam = nullptr);

    // Entries: "Device ID", then "_vts" (the value's text or "null"), then one per parameter in order.
    static JandiAppEvent BuildJandiAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                                            const services::AppEventParams* dicParam,
                                            std::string_view deviceId);
    static JandiRequest BuildJandiRequest(const JandiAppEvent& message);

    // Where the messages go (it carries the token: never to be shown or logged).
    const std::string& WebhookUrl() const { return webhookUrl_; }

private:
    services::HttpPost& http_;
    std::string webhookUrl_;
    std::string deviceId_;
};

// Checks a webhook address when the settings load: http(s), a host, and the path
// "/connect-api/webhook/" + an eight-digit team id + "/" + a 32-hex-digit token. The error never
// repeats the token.
engine::Result<void> ValidateJandiWebhookUrl(std::string_view url);

}  // namespace services
