#pragma once

#include <optional>
#include <string_view>
#include <type_traits>

namespace core {

// Turns an enumeration member into its text (a clip name, an analytics event name). An enumeration
// takes part by declaring `std::optional<std::string_view> StringValueOf(E)` next to itself.
class StringEnum {
public:
    StringEnum() = delete;

    // The member's text, nothing when the member has none.
    template <class E>
    requires std::is_enum_v<E>
    static std::optional<std::string_view> GetStringValue(E value) { return StringValueOf(value); }
};

}  // namespace core
