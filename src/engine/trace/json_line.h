#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Writes one JSON value on one line with numbers printed the same way on every run: a value that
// came from a float prints as that float's shortest form (0.1f is "0.1", not its double expansion),
// other doubles as the shortest text that reads back to the same double, non-finite numbers as null.
// Every text whose content contains one of `secrets` has those occurrences replaced by "***".
std::string WriteJsonLine(const nlohmann::ordered_json& value, const std::vector<std::string>& secrets = {});

// Appends `value` as JSON to `out` under the same rules.
void AppendJson(std::string& out, const nlohmann::ordered_json& value,
                const std::vector<std::string>& secrets);

// Shortest round-trip text of a number, used for the trace and anywhere a stable number text is needed.
std::string FormatNumber(double value);

// Replaces every occurrence of each non-empty secret in `text` by "***".
std::string RedactSecrets(std::string_view text, const std::vector<std::string>& secrets);

}  // namespace engine
