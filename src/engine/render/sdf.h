#pragma once

#include <span>

#include <glm/vec2.hpp>

namespace engine::sdf {

// Signed distances in the plane: negative inside, in the units of `p`.
float Circle(glm::vec2 p, float radius);
float Box(glm::vec2 p, glm::vec2 halfSize, float cornerRadius = 0.0f);
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness);
float Polygon(glm::vec2 p, std::span<const glm::vec2> points);
// An arc of a ring of `radius`, centred on direction `axisAngle` (radians from +x) and spanning
// `halfAperture` to each side of it, drawn `thickness` wide with round ends.
float Arc(glm::vec2 p, float radius, float axisAngle, float halfAperture, float thickness);
float Star(glm::vec2 p, float radius, int points, float innerRatio);
float Heart(glm::vec2 p);
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);

inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Subtract(float a, float b) {
    return a > -b ? a : -b;
}

}  // namespace engine::sdf
