/*
 * Turns hex text into float RGBA and picks the text colour that reads better on a surface.
 * ReadableOn compares two ContrastRatio results, each of which blends the text into its backdrop
 * and then weighs both colours with RelativeLuminance.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

glm::vec4 ColorFromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return {1, 0, 1, 1};
    glm::vec4 color(1.0f);
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int high = HexDigit(hex[i * 2]);
        const int low = HexDigit(hex[i * 2 + 1]);
        if (high < 0 || low < 0) return {1, 0, 1, 1};
        // The pair "80" gives 8 * 16 + 0 = 128, stored as about 0.502. Six digits never reach
        // index 3, so alpha keeps its initial 1.
        color[static_cast<int>(i)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

float RelativeLuminance(glm::vec4 color) {
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float ContrastRatio(glm::vec4 text, glm::vec4 backdrop) {
    const glm::vec4 seen = text * text.a + backdrop * (1.0f - text.a);
    const float a = RelativeLuminance(seen);
    const float b = RelativeLuminance(backdrop);
    // The larger luminance goes on top, so argument order cannot push the ratio below 1; white on
    // black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

glm::vec4 ReadableOn(glm::vec4 face, glm::vec4 light, glm::vec4 dark) {
    return ContrastRatio(light, face) >= ContrastRatio(dark, face) ? light : dark;
}

}  // namespace engine
