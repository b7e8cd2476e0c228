#include "services/logserver/game_server_log_manager.h"

#include "core/config/player_data_manager.h"
#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/net/http_awaitable.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "services/logserver/net_req_body.h"
#include "services/services_ports.h"

namespace services {

namespace {

NetReqCommon MakeCommon(std::string byEvent) {
    NetReqCommon common;
    common.deviceId = core::PlayerDataManager::GetDeviceID();
    common.adId = GameServerLogManager::AdvertisingID.value_or("");
    common.byEvent = std::move(byEvent);
    return common;
}

}  // namespace

std::string GameServerLogManager::UrlForHost(const std::string& hostAddress) {
    return engine::JoinUrl(hostAddress, "/tamblin_ng/");
}

int64_t GameServerLogManager::Now() {
    const auto& clock = core::Services().utcNowUnixSeconds;
    // Without a clock every time is 0, so the time away is 0 as well and no "resume" message is
    // sent.
    return clock ? clock() : 0;
}

void GameServerLogManager::OnCreated() {
    lastSessionTime = Now();
}

void GameServerLogManager::OnFirstActive() {
    if (const auto& request = core::Services().requestAdvertisingId) {
        // The id is kept for later messages; the tracking flag and the error are of no use here.
        request([](std::string id, bool /*trackingEnabled*/, std::string /*error*/) {
            // Writes only a static, so the callback does not depend on this component still
            // existing. An empty id leaves an earlier one in place.
            if (!id.empty()) AdvertisingID = std::move(id);
        });
    }
    // Nothing waits for the id callback, so if the id arrives later, this first message carries an
    // empty adId.
    StartSequence(connectGameServer(true));
}

void GameServerLogManager::OnApplicationPause(bool paused) {
    if (paused) {
        lastSessionTime = Now();
        return;
    }
    // The comparison is strict: paused at 1000 and back at 2800 is 1800 seconds and sends nothing,
    // back at 2801 does.
    if (Now() - lastSessionTime > RESUME_AFTER_SECONDS) StartSequence(connectGameServer(false));
}

engine::Sequence GameServerLogManager::connectGameServer(bool isAppStart) {
    if (services::Services().logServerUrl.empty()) co_return;
    NetReqBody body;
    body.COMMON = MakeCommon(isAppStart ? "first" : "resume");
    // Neither the answer nor a failure changes anything; the wait only ties the request to this
    // object's life.
    engine::HttpFormFields fields;
    fields.emplace_back("reqData", ToJson(body));
    engine::HttpRequest request =
        engine::HttpRequest::PostForm(services::Services().logServerUrl, std::move(fields));
    (void)co_await engine::HttpAwaitable(std::move(request));
}

void GameServerLogManager::SendInAppLog(const std::string& order_id, const std::string& price,
                                        const std::string& receipt) {
    if (services::Services().logServerUrl.empty() || !engine::Engine::HasCurrent()) return;
    engine::HttpClient* client = engine::Engine::Current().Http();
    if (client == nullptr) return;
    NetReqBodyInAppLog body;
    body.COMMON = MakeCommon("");
    body.DATA = {price, order_id, receipt};
    client->Send(engine::HttpRequest::PostForm(engine::JoinUrl(services::Services().logServerUrl, "payment"),
                                               engine::HttpFormFields{{"reqData", ToJson(body)}}));
}

}  // namespace services
