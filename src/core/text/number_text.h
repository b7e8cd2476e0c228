#pragma once

#include <optional>
#include <string_view>

namespace core {

// An optional "-" and decimal digits that fit in an int, nothing else: no spaces, no "+", no
// fraction. Everything the game parses as a number (saves, versions) is written in this form.
std::optional<int> ParseDecimalInt(std::string_view text);

}  // namespace core
