#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace level {

inline constexpr int THEME_COUNT = 5;

// Track colours per theme: ground tiles and obstacle blocks of the same row belong together.
inline constexpr std::array<std::string_view, THEME_COUNT> groundColorList{"2fa481", "c29ae4", "f0bb5d",
                                                                           "eccfca", "6ab995"};
inline constexpr std::array<std::string_view, THEME_COUNT> obsColorList{"cf3c5b", "1f94ee", "16a842",
                                                                        "a40bf4", "fb52be"};

// Background gradient per theme, top then bottom. Theme 3's top was authored as the seven-digit
// "ec97b93"; we keep its first six digits, the soft pink the designer evidently meant, which sits
// well above the pale yellow bottom.
inline constexpr std::array<std::string_view, THEME_COUNT> startColorList{"2fe4ff", "75eaff", "f8c153",
                                                                          "ec97b9", "98ec90"};
inline constexpr std::array<std::string_view, THEME_COUNT> endColorList{"fff4ab", "fbaccb", "bdffd1",
                                                                        "ffe7a7", "e3a2ff"};

inline constexpr std::string_view FAILED_COLOR = "#dbadad";
inline constexpr std::string_view BOOSTED_COLOR = "#d941ff";

// An HTML colour "#RRGGBB" (alpha 1) or "#RRGGBBAA"; nothing for any other text.
std::optional<glm::vec4> ParseHtmlColor(std::string_view text);

// A colour table entry as stored (six hex digits, no "#"); the tables above are all valid, so a
// failure here is a programming error and throws.
glm::vec4 ThemeColor(std::string_view hexDigits);

// A theme index from the bus, or an error naming it when it is outside the tables.
int CheckedThemeIndex(int index);

}  // namespace level
