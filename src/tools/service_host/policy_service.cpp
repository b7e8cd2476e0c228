/*
 * Builds the age policy's JSON answer and registers the POST route that serves it, with the host's
 * Answer wrapped around the reply. Both platforms get the same policy value.
 */
#include "tools/service_host/policy_service.h"

#include <httplib.h>

#include "tools/service_host/service_host.h"

namespace tools {

nlohmann::ordered_json PolicyAnswer(int policy) {
    nlohmann::ordered_json answer;
    answer["popup_on_android"] = policy;
    answer["popup_on_ios"] = policy;
    answer["string_en"] = "";
    answer["string_kr"] = "";
    return answer;
}

void AddPolicyRoutes(ServiceHost& host, httplib::Server& server) {
    server.Post(ServiceHost::POLICY_PATH,
                [&host](const httplib::Request& request, httplib::Response& response) {
                    host.Answer(request, response, [&](httplib::Response& out) {
                        // The policy is read when a reply is built, not when the route is added.
                        out.set_content(PolicyAnswer(host.AgePolicy()).dump(), "application/json");
                    });
                });
}

}  // namespace tools
