#include "tools/service_host/policy_service.h"

namespace tools {

nlohmann::ordered_json PolicyAnswer(int policy) {
    nlohmann::ordered_json answer;
    answer["popup_on_android"] = policy;
    answer["popup_on_ios"] = policy;
    answer["string_en"] = "";
    answer["string_kr"] = "";
    return answer;
}

}  // namespace tools
