#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// "#RRGGBB" or "#RRGGBBAA" (the "#" is optional) to RGBA in [0, 1]; malformed text gives magenta so
// that a typo shows on screen instead of passing for black.
glm::vec4 ColorFromHex(std::string_view hex);

inline glm::vec4 Rgba(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// Relative luminance of an sRGB colour (alpha ignored), as the WCAG contrast formula uses it.
float RelativeLuminance(glm::vec4 color);
// WCAG contrast ratio of a text colour over a backdrop, 1 to 21; the text's alpha blends it into
// the (opaque) backdrop first. Readable body text needs 4.5.
float ContrastRatio(glm::vec4 text, glm::vec4 backdrop);
// Of `light` and `dark`, the text colour that reads better on `face`.
glm::vec4 ReadableOn(glm::vec4 face, glm::vec4 light, glm::vec4 dark);

}  // namespace engine
