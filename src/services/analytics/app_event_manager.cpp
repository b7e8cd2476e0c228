/*
 * Turns an app event into a chat message and posts it to a webhook: the event becomes a message
 * card, the card becomes a JSON body with headers, and both go out through the HTTP port. The two
 * build steps are static, so their output depends on the arguments alone. ValidateJandiWebhookUrl
 * stands apart and checks the form of an address; sending does not call it.
 */
#include "services/analytics/app_event_manager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/net/url.h"

namespace services {

// The ordered JSON keeps keys as inserted, so the order of these assignments is the order on the
// wire. Starting from an explicit array makes a card without entries carry [] rather than null.
nlohmann::ordered_json JandiAppEvent::ToJson() const {
    nlohmann::ordered_json json;
    json["body"] = body;
    json["connectColor"] = connectColor;
    auto entries = nlohmann::ordered_json::array();
    for (const auto& info : connectInfo) {
        nlohmann::ordered_json entry;
        entry["description"] = info.description;
        entry["title"] = info.title;
        entries.push_back(std::move(entry));
    }
    json["connectInfo"] = std::move(entries);
    return json;
}

// The HTTP port is held by reference and must outlive this object.
AppEventManager::AppEventManager(services::HttpPost& http, std::string webhookUrl, std::string deviceId)
    : http_(http), webhookUrl_(std::move(webhookUrl)), deviceId_(std::move(deviceId)) {}

JandiAppEvent AppEventManager::BuildJandiAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                                                  const services::AppEventParams* dicParam,
                                                  std::string_view deviceId) {
    JandiAppEvent message;
    message.body = std::string(eventName);
    // Each entry is value first, title second, as the struct declares them: a LEVEL_NUMBER of 12
    // becomes {"12", "LEVEL_NUMBER"}.
    message.connectInfo.push_back({std::string(deviceId), "Device ID"});
    message.connectInfo.push_back({valueToSum ? services::FloatText(*valueToSum) : "null", "_vts"});
    if (dicParam) {
        for (const auto& [key, value] : *dicParam) message.connectInfo.push_back({value.Text(), key});
    }
    return message;
}

JandiRequest AppEventManager::BuildJandiRequest(const JandiAppEvent& message) {
    JandiRequest request;
    // Texts that are not valid UTF-8 are repaired rather than allowed to stop the send.
    request.body = message.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    request.headers = {{"Content-Type", "application/json"},
                       {"Accept", "application/vnd.tosslab.jandi-v2+json"}};
    return request;
}

void AppEventManager::SendAppEventToJandi(std::string_view eventName, std::optional<float> valueToSum,
                                          const services::AppEventParams* dicParam) {
    if (webhookUrl_.empty()) return;
    const auto request = BuildJandiRequest(BuildJandiAppEvent(eventName, valueToSum, dicParam, deviceId_));
    http_.PostRaw(webhookUrl_, request.body, request.headers);
}

namespace {

// The cast matters here and in IsHexDigits: the character tests are undefined for negative char
// values.
bool IsDigits(std::string_view text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

bool IsHexDigits(std::string_view text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

}  // namespace

engine::Result<void> ValidateJandiWebhookUrl(std::string_view url) {
    // Addresses with another scheme skip this test and get the scheme error below.
    if ((url.starts_with("https://") || url.starts_with("http://")) && !engine::IsSecretSafeAddress(url)) {
        return engine::Error{
            "the Jandi webhook address carries its token: https://, or http:// to this machine only"};
    }
    std::string_view rest = url;
    if (rest.starts_with("https://")) {
        rest.remove_prefix(8);
    } else if (rest.starts_with("http://")) {
        rest.remove_prefix(7);
    } else {
        return engine::Error{"the Jandi webhook address must start with https:// or http://"};
    }
    const auto slash = rest.find('/');
    if (slash == 0 || slash == std::string_view::npos) {
        return engine::Error{"the Jandi webhook address has no host or no path"};
    }
    std::string_view path = rest.substr(slash);
    constexpr std::string_view PREFIX = "/connect-api/webhook/";
    if (!path.starts_with(PREFIX)) {
        return engine::Error{"the Jandi webhook path must start with /connect-api/webhook/"};
    }
    path.remove_prefix(PREFIX.size());
    const auto split = path.find('/');
    // Without a slash, substr takes the whole rest; the next test looks at split first, so that
    // text is not taken for a team id.
    const std::string_view team = path.substr(0, split);
    if (split == std::string_view::npos || !IsDigits(team, 8)) {
        return engine::Error{"the Jandi webhook path needs an eight-digit team id followed by /"};
    }
    // The token must run to the end of the address, so a trailing slash or a query is refused as
    // well.
    if (!IsHexDigits(path.substr(split + 1), 32)) {
        return engine::Error{"the Jandi webhook token must be 32 hexadecimal digits"};
    }
    return {};
}

}  // namespace services
