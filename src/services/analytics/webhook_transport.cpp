/*
 * Keeps one process-wide sender of app events together with the HTTP adapter it posts through.
 * Connecting builds the sender around that adapter and disconnecting drops it. The adapter looks
 * up the current engine's client at each post.
 */
#include "services/analytics/webhook_transport.h"

#include "engine/engine.h"
#include "engine/net/http_client.h"

namespace services {
namespace {

struct WebhookState {
    // Declared before the manager, which is constructed with it: members are destroyed in reverse
    // order, so the adapter goes last.
    EngineHttpPost http;
    std::unique_ptr<AppEventManager> manager;
};

WebhookState& State() {
    static WebhookState state;
    return state;
}

}  // namespace

void EngineHttpPost::PostRaw(const std::string& url, const std::string& body, const HttpHeaders& headers) {
    if (url.empty() || !engine::Engine::HasCurrent()) return;
    engine::HttpClient* client = engine::Engine::Current().Http();
    if (client == nullptr) return;
    engine::HttpHeaderList list(headers.begin(), headers.end());
    // The answer is ignored; a failure is logged by the client (with the token masked) and lost.
    client->Send(engine::HttpRequest::PostRaw(url, body, std::move(list)));
}

void ConnectAppEventWebhook(const std::string& webhookUrl, const std::string& deviceId) {
    WebhookState& state = State();
    // An earlier sender goes even when the new address is empty; pointers taken from
    // AppEventWebhook end here.
    state.manager.reset();
    if (webhookUrl.empty()) return;
    state.manager = std::make_unique<AppEventManager>(state.http, webhookUrl, deviceId);
}

void DisconnectAppEventWebhook() {
    State().manager.reset();
}

AppEventManager* AppEventWebhook() {
    return State().manager.get();
}

}  // namespace services
