#include "tools/service_panel/service_panel_net.h"

#include <nlohmann/json.hpp>

#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "services/analytics/app_event_manager.h"
#include "services/analytics/webhook_transport.h"
#include "services/logserver/game_server_log_manager.h"
#include "services/server/net_request_resume.h"
#include "services/server/network_manager.h"
#include "services/server/web_command.h"
#include "services/services_ports.h"
#include "tools/local_services.h"

namespace tools::panel_net {
namespace {

const LocalServices*& Host() {
    static const LocalServices* host = nullptr;
    return host;
}

std::string FormValue(const HeaderPairs& form, const std::string& name) {
    for (const auto& [key, value] : form) {
        if (key == name) return value;
    }
    return {};
}

std::string Answer(const RecordedRequest& request) {
    return request.status == 0 ? "no answer" : "HTTP " + std::to_string(request.status);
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

void SetLocalServices(const LocalServices* host) {
    Host() = host;
}

std::string SendResume() {
    if (core::Services().gameSettings.GameServerURL.empty())
        return "resume command: no GameServerURL set, nothing sent";
    NetRequestResume::Request();
    return "resume command #" + std::to_string(WebCommandBase::GenKey) + " sent";
}

std::string SendInAppLog(const std::string& receipt) {
    if (services::Services().logServerUrl.empty()) return "in-app log: no LogServerURL set, nothing sent";
    GameServerLogManager* logs = engine::Engine::Current().Scenes().FindObjectOfType<GameServerLogManager>();
    if (logs == nullptr) return "in-app log: no log manager in this run";
    logs->SendInAppLog("InputIAP_ID", "499", receipt);
    return "in-app log sent";
}

std::string SendWebhookTest() {
    AppEventManager* webhook = services::AppEventWebhook();
    if (webhook == nullptr) return "no JandiWebhookURL set, nothing sent";
    services::AppEventParams params;
    params.Set("source", std::string("service panel"));
    webhook->SendAppEventToJandi("PANEL_TEST_EVENT", 1.0f, &params);
    return "test app event sent to the webhook";
}

std::string LogServerState() {
    if (services::Services().logServerUrl.empty()) return "off  \xC2\xB7  no LogServerURL set";
    const auto newest = Newest("/tamblin_ng/");
    if (!newest) return Host() ? "nothing received yet" : "sending to " + services::Services().logServerUrl;
    const auto message = nlohmann::json::parse(FormValue(newest->form, "reqData"), nullptr, false);
    std::string event = "message";
    if (newest->path.ends_with("/payment")) {
        event = "in-app log";
    } else if (message.is_object() && message.contains("COMMON") && message["COMMON"].is_object()) {
        event = "\"" + message["COMMON"].value("byEvent", "") + "\" launch message";
    }
    return event + "  \xC2\xB7  " + Answer(*newest);
}

std::string GameServerState() {
    const std::string& base = core::Services().gameSettings.GameServerURL;
    if (base.empty()) return "off  \xC2\xB7  no GameServerURL set";
    const auto newest = Newest("/game/");
    if (!newest) return Host() ? "nothing received yet" : "commands go to " + base;
    const std::string command = newest->path.substr(newest->path.rfind('/') + 1);
    return "\"" + command + "\"  \xC2\xB7  " + Answer(*newest);
}

}  // namespace tools::panel_net
