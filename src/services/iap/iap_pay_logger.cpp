/*
 * Turns a completed purchase into a form post and hands it to the current engine's HTTP client.
 * SendIAPLog returns nothing and logs nothing itself, so its caller cannot tell a sent record from
 * a dropped one.
 */
#include "services/iap/iap_pay_logger.h"

#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"

namespace services {

std::string IAPPayLogger::URL() {
    // Read at each call, so a changed server address applies from the next record on.
    const std::string& base = core::Services().gameSettings.GameServerURL;
    return engine::JoinUrl(base, "payment");
}

IAPPayLogger::Fields IAPPayLogger::MakeFields(const std::string& order_id, const std::string& currency_code,
                                              const std::string& currency_price, const std::string& oldPrice,
                                              const std::string& device_id, const std::string& receipt) {
    // A list of pairs keeps this order. "price" is the product table's own text, while
    // "currency_price" is the amount in the currency that "currency_code" names.
    return {
        {"device", "android"},  // on every platform: the server knows no other
        {"price", oldPrice},
        {"device_id", device_id},
        {"currency_code", currency_code},
        {"currency_price", currency_price},
        {"order_id", order_id},
        {"receipt", receipt},
    };
}

void IAPPayLogger::SendIAPLog(const std::string& order_id, const std::string& currency_code,
                              const std::string& currency_price, const std::string& oldPrice,
                              const std::string& device_id, const std::string& receipt) {
    const std::string url = URL();
    // Current is reached only once HasCurrent has confirmed an engine.
    if (url.empty() || !engine::Engine::HasCurrent()) return;
    engine::HttpClient* client = engine::Engine::Current().Http();
    if (client == nullptr) return;
    // Fire and forget: the answer, its status and its errors are of no use to the game.
    client->Send(engine::HttpRequest::PostForm(
        url, MakeFields(order_id, currency_code, currency_price, oldPrice, device_id, receipt)));
}

}  // namespace services
