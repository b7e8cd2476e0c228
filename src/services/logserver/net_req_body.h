#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace services {

// The block every log-server message starts with.
struct NetReqCommon {
    std::string platform = "android";  // on every platform: the log server knows no other
    std::string project = "vello_way";
    std::string deviceId = "test";  // always replaced by the device id before sending
    std::string adId;               // empty until the platform has delivered one
    std::string byEvent;            // "first", "resume", or empty for the purchase log
};

struct NetReqBody {
    NetReqCommon COMMON;
};

struct NetReqInAppLogData {
    std::string price;
    std::string order_id;
    std::string receipt;
};

struct NetReqBodyInAppLog {
    NetReqCommon COMMON;
    NetReqInAppLogData DATA;
};

// The JSON texts of the messages, members in declaration order.
std::string ToJson(const NetReqBody& body);
std::string ToJson(const NetReqBodyInAppLog& body);

}  // namespace services
