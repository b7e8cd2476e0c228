/*
 * Sends the panel's test requests through the game's own network services and words how the last
 * request of each service ended. The senders check for a missing address or object first and
 * return the reason instead of calling. The state functions keep nothing between calls: each takes
 * a service's configured address, finds the newest ended request that begins with it in the HTTP
 * client's record, and formats its outcome. A request still under way is therefore not shown until
 * it ends. The log server's line also reads what the local host received, to name the launch
 * event.
 */
#include "tools/service_panel/service_panel_net.h"

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene_manager.h"
#include "services/analytics/app_event_manager.h"
#include "services/analytics/webhook_transport.h"
#include "services/logserver/game_server_log_manager.h"
#include "services/reachability/irv_manager.h"
#include "services/server/net_request_resume.h"
#include "services/server/network_manager.h"
#include "services/server/web_command.h"
#include "services/services_ports.h"
#include "tools/local_services.h"
#include "tools/tools_ports.h"

namespace tools::panel_net {
namespace {

const LocalServices* Host() {
    return tools::Services().localServices;
}

// The first pair with the name wins when a form repeats it; a name that is absent gives an empty
// string, just like a field sent empty.
std::string FormValue(const HeaderPairs& form, const std::string& name) {
    for (const auto& [key, value] : form) {
        if (key == name) return value;
    }
    return {};
}

// The newest request of the game's client to end whose address starts with `prefix`.
std::optional<engine::HttpRequestEnd> NewestEnd(const std::string& prefix) {
    // An empty prefix would match every address and show some other service's request, so it
    // counts as no match.
    if (prefix.empty() || !engine::Engine::HasCurrent()) return std::nullopt;
    const engine::HttpClient* client = engine::Engine::Current().Http();
    if (client == nullptr) return std::nullopt;
    const std::vector<engine::HttpRequestEnd> ends = client->RecentEnds();
    // The list is walked from its back, where the latest end stands, so the first match is the
    // newest.
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        if (end->url.rfind(prefix, 0) == 0) return *end;
    }
    return std::nullopt;
}

std::string Answer(const engine::HttpRequestEnd& end) {
    // Any status counts as an answer, so a refused request reads "HTTP 404"; "no answer" is kept
    // for requests that ended with a client error.
    if (end.error == engine::HttpErrorKind::None) return "HTTP " + std::to_string(end.status);
    return std::string("no answer: ") + engine::HttpErrorKindName(end.error);
}

bool Offline() {
    const services::IRVManager* monitor = services::IRVManager::Existing();
    // With no monitor in the run the state is unknown and counts as not offline.
    return monitor != nullptr && monitor->CurrentNetStatus() == services::reachability::Status::Offline;
}

// The newest request under `path`, if the local host has one.
std::optional<RecordedRequest> Newest(const std::string& path) {
    const LocalServices* host = Host();
    if (host == nullptr) return std::nullopt;
    auto requests = host->FindRequests(path);
    if (requests.empty()) return std::nullopt;
    return requests.back();
}

}  // namespace

std::string SendResume() {
    if (core::Services().gameSettings.GameServerURL.empty())
        return "resume command dropped: no address (GameServerURL is not set)";
    // Commands are dropped while the network is known to be down.
    if (Offline()) {
        // The request is made here as well; only the line returned differs from the online case.
        services::NetRequestResume::Request();
        return "resume command dropped: offline";
    }
    services::NetRequestResume::Request();
    // The key is read after the call, so the line shows the counter as Request() left it.
    return "resume command #" + std::to_string(services::WebCommandBase::GenKey) + " sent";
}

std::string SendInAppLog(const std::string& receipt) {
    if (services::Services().logServerUrl.empty())
        return "in-app log dropped: no address (LogServerURL is not set)";
    services::GameServerLogManager* logs =
        engine::Engine::Current().Scenes().FindObjectOfType<services::GameServerLogManager>();
    if (logs == nullptr) return "in-app log dropped: no log manager in this run";
    logs->SendInAppLog("InputIAP_ID", "499", receipt);
    return "in-app log sent";
}

std::string SendWebhookTest() {
    services::AppEventManager* webhook = services::AppEventWebhook();
    if (webhook == nullptr) return "test app event dropped: no address (JandiWebhookURL is not set)";
    services::AppEventParams params;
    params.Set("source", std::string("service panel"));
    webhook->SendAppEventToJandi("PANEL_TEST_EVENT", 1.0f, &params);
    return "test app event sent to the webhook";
}

std::string LogServerState() {
    // A hex escape swallows every hex digit behind it, so the space after \xB7 has to stay: a
    // letter such as "a" directly there would change the character.
    if (services::Services().logServerUrl.empty()) return "off  \xC2\xB7  no LogServerURL set";
    const auto end = NewestEnd(services::Services().logServerUrl);
    if (!end) return "nothing sent yet";
    std::string event = "launch message";
    if (end->url.ends_with("/payment")) {
        event = "in-app log";
    } else if (const auto newest = Newest("/tamblin_ng/")) {
        // What the local host received says which launch it was.
        const auto message = nlohmann::json::parse(FormValue(newest->form, "reqData"), nullptr, false);
        // The parse is told not to throw: a missing field or broken JSON yields a value that fails
        // is_object(), and the plain "launch message" stays. COMMON is checked too, because
        // value() throws on anything but an object.
        if (message.is_object() && message.contains("COMMON") && message["COMMON"].is_object())
            event = "\"" + message["COMMON"].value("byEvent", "") + "\" launch message";
    }
    return event + "  \xC2\xB7  " + Answer(*end);
}

std::string GameServerState() {
    const std::string& base = core::Services().gameSettings.GameServerURL;
    if (base.empty()) return "off  \xC2\xB7  no GameServerURL set";
    const auto end = NewestEnd(base);
    if (!end) return "nothing sent yet";
    // Keeps what follows the last slash: an address ending in "/api/resume" gives "resume".
    const std::string command = end->url.substr(end->url.rfind('/') + 1);
    return "\"" + command + "\"  \xC2\xB7  " + Answer(*end);
}

std::string WebhookState() {
    const services::AppEventManager* webhook = services::AppEventWebhook();
    if (webhook == nullptr) return "off  \xC2\xB7  no JandiWebhookURL set";
    const auto end = NewestEnd(webhook->WebhookUrl());
    if (!end) return "nothing sent yet";
    return "test app event  \xC2\xB7  " + Answer(*end);
}

}  // namespace tools::panel_net
