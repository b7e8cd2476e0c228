#pragma once

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace tools {

class ServiceHost;

// The answer of "/common/gg_family" (a POPUP_SHOWN_STATUS): popup_on_android and popup_on_ios
// carry the policy (0 nothing, 1 ask the age, 2 treat every player as a child, 3 ask except on
// the first launch), string_en and string_kr the optional descriptions (empty: the game's own).
nlohmann::ordered_json PolicyAnswer(int policy);

// "/common/gg_family", answering with the host's --age-policy.
void AddPolicyRoutes(ServiceHost& host, httplib::Server& server);

}  // namespace tools
