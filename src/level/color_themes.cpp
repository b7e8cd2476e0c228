/*
 * Turns hex colour text into glm colours and checks theme indexes. ParseHtmlColor reports bad text
 * as an empty optional, while ThemeColor and CheckedThemeIndex throw, since their input is
 * expected to be valid.
 */
#include "level/color_themes.h"

#include <stdexcept>
#include <string>

namespace level {
namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

std::optional<glm::vec4> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    glm::vec4 color(1.0f);
    for (size_t channel = 0; channel * 2 < text.size(); ++channel) {
        const auto high = HexDigit(text[channel * 2]);
        const auto low = HexDigit(text[channel * 2 + 1]);
        if (!high || !low) return std::nullopt;
        // Two hex digits make one channel: "2f" is 2 * 16 + 15 = 47, and 47 / 255 is about 0.184.
        // With six digits the loop stops after blue and alpha keeps the 1 set above.
        color[static_cast<int>(channel)] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return color;
}

glm::vec4 ThemeColor(std::string_view hexDigits) {
    const auto color = ParseHtmlColor("#" + std::string(hexDigits));
    if (!color)
        throw std::logic_error("colour table entry \"" + std::string(hexDigits) + "\" is no RGB colour");
    return *color;
}

int CheckedThemeIndex(int index) {
    if (index < 0 || index >= THEME_COUNT) {
        throw std::out_of_range("colour theme " + std::to_string(index) + " is outside 0.." +
                                std::to_string(THEME_COUNT - 1));
    }
    return index;
}

}  // namespace level
