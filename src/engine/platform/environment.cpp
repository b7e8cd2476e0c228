/*
 * Builds lookup functions over the process environment or a fixed map; both answer nullopt for an
 * unset name and an empty string for one set but empty.
 */
#include "engine/platform/environment.h"

#include <cstdlib>

namespace engine {

Environment SystemEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // The copy supplies the terminating null that a string_view may lack.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

Environment FixedEnvironment(std::map<std::string, std::string, std::less<>> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

}  // namespace engine
