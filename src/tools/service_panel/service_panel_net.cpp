#include "tools/service_panel/service_panel_net.h"

namespace tools::panel_net {

std::string SendResume() {
    return "resume command: not available";
}

std::string SendInAppLog() {
    return "in-app log: not available";
}

std::string SendWebhookTest() {
    return "webhook: not available";
}

std::string LogServerState() {
    return "not available";
}

std::string GameServerState() {
    return "not available";
}

}  // namespace tools::panel_net
