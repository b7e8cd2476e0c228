#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads environment variables; services take one so tests can hand them a fixed set.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

Environment SystemEnvironment();
Environment FixedEnvironment(std::map<std::string, std::string, std::less<>> variables);

}  // namespace engine
