/*
 * Parses a whole text as a decimal int, or gives nothing.
 */
#include "core/text/number_text.h"

#include <charconv>

namespace core {

std::optional<int> ParseDecimalInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // Leftover characters fail too: "12a" stops at "a", before end.
    if (error != std::errc{} || last != end) return std::nullopt;
    return value;
}

}  // namespace core
