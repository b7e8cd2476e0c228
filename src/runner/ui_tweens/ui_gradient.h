#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"

namespace runner::ui {

// Colours of a rectangle's corners: bottom-left, top-left, top-right, bottom-right (the order of
// the canvas's corner lists).
using CornerColors = std::array<glm::vec4, 4>;

// Tints an element's corners with a two-colour gradient running along m_angle degrees (0: left to
// right, 90: bottom to top). With m_ignoreRatio the direction is taken in a unit square, so the
// gradient keeps its angle whatever the element's aspect.
class UIGradient : public engine::Component {
public:
    glm::vec4 m_color1{1.0f};
    glm::vec4 m_color2{1.0f};
    float m_angle = 0.0f;
    bool m_ignoreRatio = true;

    CornerColors Corners(glm::vec2 size) const;
};

// A vertical gradient from bottomColor to topColor; Offset moves the midpoint up (positive) or
// down, in fractions of the height.
class Gradient : public engine::Component {
public:
    std::array<uint8_t, 4> topColor{255, 255, 255, 255};
    std::array<uint8_t, 4> bottomColor{0, 0, 0, 255};
    float Offset = 0.0f;

    CornerColors Corners() const;
};

// Multiplies a colour by the corner tint (how the canvas applies a gradient to an image's colour).
inline glm::vec4 TintCorner(glm::vec4 color, glm::vec4 corner) {
    return color * corner;
}

}  // namespace runner::ui
