#pragma once

#include <string>

// The panel's calls into the network services, and what it reads back from them. Each call
// returns the line the panel shows for it: "sent" only for a request that went out, "dropped"
// and why otherwise. The states show how the last request of each service ended, as the game's
// HTTP client saw it.
namespace tools::panel_net {

std::string SendResume();
std::string SendInAppLog(const std::string& receipt);
std::string SendWebhookTest();

// The last launch or in-app log message and how it ended.
std::string LogServerState();
// The last server command and its answer.
std::string GameServerState();
// The last message to the webhook and its answer.
std::string WebhookState();

}  // namespace tools::panel_net
