#include "services/server/network_manager.h"

#include <any>
#include <memory>

#include "core/platform/core_services.h"
#include "core/utils/utils.h"
#include "engine/net/http_awaitable.h"
#include "engine/net/url.h"

namespace services {

namespace web_command_detail {

std::string ManagerUrl() {
    if (NetworkManager* manager = NetworkManager::Existing()) return manager->URL;
    if (!engine::Engine::HasCurrent()) return {};
    return NetworkManager::Instance()->URL;
}

std::string JoinManagerUrl(const std::string& subUrl) {
    return engine::JoinUrl(ManagerUrl(), subUrl);
}

std::string ManagerPacketKey() {
    if (NetworkManager* manager = NetworkManager::Existing()) return manager->GetPacketKey();
    if (!engine::Engine::HasCurrent()) return {};
    return NetworkManager::Instance()->GetPacketKey();
}

}  // namespace web_command_detail

void NetworkManager::OnCreated() {
    MonoSingleton::OnCreated();
    const std::string& server = core::Services().gameSettings.GameServerURL;
    strURLLists = {server, server};
    URL = strURLLists[static_cast<size_t>(ConnectURL)];
    // The HTTP client never sends the 100-continue expectation, so there is nothing to turn off.
}

void NetworkManager::StartNetwork(std::shared_ptr<WebCommandBase> cmd) {
    IsConnecting = true;
    PushWebCommand(std::move(cmd));
}

void NetworkManager::StopNetwork(const std::string& /*errMsg*/, std::shared_ptr<WebCommandBase> /*cmd*/,
                                 bool /*showErrorPopup*/) {
    IsConnecting = false;
    // Every wait of the manager ends here, and with it the requests they were waiting for.
    StopAllSequences();
}

void NetworkManager::PushWebCommand(std::shared_ptr<WebCommandBase> cmd) {
    if (!cmd) return;
    const NetworkReachability status = services::Services().reachability
                                           ? services::Services().reachability()
                                           : NetworkReachability::PendingVerification;
    if (status == NetworkReachability::Offline) {
        StopNetwork();
        return;
    }
    if (URL.empty()) {
        // No game server is configured: the game plays offline and sends nothing.
        return;
    }
    cmd->Pack();
    engine::HttpRequest request = POST(*cmd);
    // Inflated and parsed on the client's worker: a huge answer never stalls a frame.
    request.prepare = [compressed = cmd->IsRetComressed](const engine::HttpResponse& response) -> std::any {
        return std::make_shared<web_command_detail::ReadAnswer>(
            web_command_detail::ReadAnswerText(compressed, response.body));
    };
    StartSequence(WaitForRequest(std::move(request), std::move(cmd)));
}

engine::HttpRequest NetworkManager::POST(const WebCommandBase& cmd) {
    if (cmd.requestBodyJson) {
        // libcurl writes the Content-Length of the UTF-8 body itself.
        return engine::HttpRequest::PostRaw(cmd.URL, cmd.RequestString,
                                            {{"Content-Type", "application/json"}});
    }
    engine::HttpFormFields fields;
    if (auto dict = core::Utils::JsonToDict(cmd.RequestString)) {
        for (const auto& [key, value] : *dict) {
            if (value.is_null()) continue;
            fields.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    return engine::HttpRequest::PostForm(cmd.URL, std::move(fields));
}

engine::Sequence NetworkManager::WaitForRequest(engine::HttpRequest request,
                                                std::shared_ptr<WebCommandBase> cmd) {
    const engine::HttpResponse response = co_await engine::HttpAwaitable(std::move(request));
    if (response.error != engine::HttpErrorKind::None) {
        // The client has logged what went wrong; no handler hears of it.
        StopNetwork();
        co_return;
    }
    using Prepared = std::shared_ptr<web_command_detail::ReadAnswer>;
    if (const Prepared* prepared = response.Prepared<Prepared>(); prepared != nullptr && *prepared)
        cmd->preparedAnswer = std::move(**prepared);
    if (cmd->IsRetComressed) {
        cmd->SetResponseByteData(response.body);
    } else {
        cmd->SetResponseStringData(response.body);
    }
    cmd->Complete();
}

}  // namespace services
