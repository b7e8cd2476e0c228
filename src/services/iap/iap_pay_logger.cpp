#include "services/iap/iap_pay_logger.h"

#include "core/platform/core_services.h"
#include "engine/loop/engine.h"

std::string IAPPayLogger::URL() {
    const std::string& base = core::Services().gameSettings.GameServerURL;
    return base.empty() ? std::string() : base + "payment";
}

IAPPayLogger::Fields IAPPayLogger::MakeFields(const std::string& order_id, const std::string& currency_code,
                                              const std::string& currency_price, const std::string& oldPrice,
                                              const std::string& device_id, const std::string& receipt) {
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
    (void)order_id, (void)currency_code, (void)currency_price, (void)oldPrice, (void)device_id, (void)receipt;
}
