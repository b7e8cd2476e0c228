#include "runner/ui_tweens/ui_gradient.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace runner::ui {

namespace {

glm::vec4 FromBytes(const std::array<uint8_t, 4>& color) {
    return glm::vec4(color[0], color[1], color[2], color[3]) / 255.0f;
}

}  // namespace

CornerColors UIGradient::Corners(glm::vec2 size) const {
    const float radians = glm::radians(m_angle);
    glm::vec2 direction{std::cos(radians), std::sin(radians)};
    if (!m_ignoreRatio && size.x > 0.0f && size.y > 0.0f)
        direction = glm::normalize(direction * size / size.y);
    // Corners in a centred unit square; their projection on the direction, mapped to 0..1.
    const std::array<glm::vec2, 4> corners{{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}};
    float reach = 0.0f;
    for (const glm::vec2& corner : corners) reach = std::max(reach, std::fabs(glm::dot(corner, direction)));
    CornerColors result;
    for (size_t i = 0; i < corners.size(); ++i) {
        const float t = reach > 0.0f ? glm::dot(corners[i], direction) / (2.0f * reach) + 0.5f : 0.5f;
        result[i] = glm::mix(m_color1, m_color2, t);
    }
    return result;
}

CornerColors Gradient::Corners() const {
    const glm::vec4 top = FromBytes(topColor);
    const glm::vec4 bottom = FromBytes(bottomColor);
    // The offset shifts both ends of the blend, clamped so the corners stay between the colours.
    const float shift = std::clamp(Offset, -1.0f, 1.0f);
    const glm::vec4 topCorner = glm::mix(bottom, top, std::clamp(1.0f + shift, 0.0f, 1.0f));
    const glm::vec4 bottomCorner = glm::mix(bottom, top, std::clamp(shift, 0.0f, 1.0f));
    return {bottomCorner, topCorner, topCorner, bottomCorner};
}

}  // namespace runner::ui
