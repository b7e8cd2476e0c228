#pragma once

#include <string>
#include <utility>
#include <vector>

namespace services {

// Sends the record of a completed purchase to the game server: one URL-encoded form POST to
// GameServerURL followed by "payment", started and never awaited. Without a server address (or
// without a network client) nothing is sent.
class IAPPayLogger {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // GameServerURL followed by "payment"; empty when there is no game server.
    static std::string URL();

    // The form, in the order the server reads it.
    static Fields MakeFields(const std::string& order_id, const std::string& currency_code,
                             const std::string& currency_price, const std::string& oldPrice,
                             const std::string& device_id, const std::string& receipt);

    static void SendIAPLog(const std::string& order_id, const std::string& currency_code,
                           const std::string& currency_price, const std::string& oldPrice,
                           const std::string& device_id, const std::string& receipt);
};

}  // namespace services
