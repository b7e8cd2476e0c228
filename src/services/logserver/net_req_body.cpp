#include "services/logserver/net_req_body.h"

namespace services {

namespace {

nlohmann::ordered_json CommonJson(const NetReqCommon& common) {
    nlohmann::ordered_json json;
    json["platform"] = common.platform;
    json["project"] = common.project;
    json["deviceId"] = common.deviceId;
    json["adId"] = common.adId;
    json["byEvent"] = common.byEvent;
    return json;
}

}  // namespace

std::string ToJson(const NetReqBody& body) {
    nlohmann::ordered_json json;
    json["COMMON"] = CommonJson(body.COMMON);
    // An indent of -1 keeps the text on one line, and the replace handler puts a substitute
    // character where a string has invalid UTF-8, instead of throwing.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ToJson(const NetReqBodyInAppLog& body) {
    nlohmann::ordered_json json;
    json["COMMON"] = CommonJson(body.COMMON);
    json["DATA"] = {
        {"price", body.DATA.price}, {"order_id", body.DATA.order_id}, {"receipt", body.DATA.receipt}};
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace services
