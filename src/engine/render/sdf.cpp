/*
 * Computes signed distances with closed formulas, so that a caller can combine shapes by comparing
 * or offsetting plain floats. Star and Triangle just build corner lists and pass them to Polygon,
 * which walks the edges. The functions keep no state except Star, which holds its last outline per
 * thread.
 */
#include "engine/render/sdf.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::sdf {

float Circle(glm::vec2 p, float radius) {
    return glm::length(p) - radius;
}

// Folds the plane into one quadrant and measures from a box shrunk by cornerRadius, then grows it
// back. With half size (2, 1) and no rounding, p = (3, 0) gives q = (1, -1) and distance 1; the
// centre gives q = (-2, -1) and -1.
float Box(glm::vec2 p, glm::vec2 halfSize, float cornerRadius) {
    const glm::vec2 q = glm::abs(p) - halfSize + cornerRadius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness) {
    const glm::vec2 pa = p - a, ba = b - a;
    // h is the nearest point's place along a-b, clamped to the ends, which rounds them. The 1e-12
    // floor keeps a segment of no length from dividing by zero: it becomes a dot.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - thickness * 0.5f;
}

// Needs at least one corner and no equal neighbours, as v[0] is read at once and dot(e, e)
// divides. Squared distances are compared, so one root at the end is enough.
float Polygon(glm::vec2 p, std::span<const glm::vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // The sign flips at each edge that a ray towards +x crosses. The half-open test (>= on one
        // end, < on the other) counts a shared corner once, and both winding directions work.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Arc(glm::vec2 p, float radius, float axisAngle, float halfAperture, float thickness) {
    // Rotate so that the arc's axis is +y, then mirror: the classic symmetric arc distance.
    const float c = std::cos(glm::half_pi<float>() - axisAngle),
                s = std::sin(glm::half_pi<float>() - axisAngle);
    glm::vec2 q(c * p.x - s * p.y, s * p.x + c * p.y);
    q.x = std::abs(q.x);
    // sc points at the arc's end. Beyond that angle the distance is to the end point, which rounds
    // the cap; within it, to the ring.
    const glm::vec2 sc(std::sin(halfAperture), std::cos(halfAperture));
    const float d =
        (sc.y * q.x > sc.x * q.y) ? glm::length(q - sc * radius) : std::abs(glm::length(q) - radius);
    return d - thickness * 0.5f;
}

float Star(glm::vec2 p, float radius, int points, float innerRatio) {
    // Icons are painted pixel by pixel with the same star: its outline is kept from the last call
    // rather than rebuilt (an allocation and a sine and cosine per corner) for every pixel.
    struct Outline {
        float radius = 0.0f;
        int points = 0;
        float innerRatio = 0.0f;
        std::vector<glm::vec2> corners;
    };
    // One outline per thread needs no lock. Alternating between two different stars rebuilds it on
    // every call.
    thread_local Outline last;
    if (last.corners.empty() || last.radius != radius || last.points != points ||
        last.innerRatio != innerRatio) {
        last.radius = radius;
        last.points = points;
        last.innerRatio = innerRatio;
        last.corners.clear();
        for (int i = 0; i < points * 2; ++i) {
            // Corner 0 points straight up and inner corners alternate with outer ones: 5 points
            // give 10 corners, 36 degrees apart.
            const float angle = glm::half_pi<float>() + glm::pi<float>() * i / points;
            const float r = (i % 2 == 0) ? radius : radius * innerRatio;
            last.corners.emplace_back(std::cos(angle) * r, std::sin(angle) * r);
        }
    }
    return Polygon(p, last.corners);
}

float Heart(glm::vec2 p) {
    // Two circles and a point: lobes at the top, tip at the bottom, about 2 units tall.
    p.x = std::abs(p.x) / 1.7f;
    p.y = (p.y + 0.9f) / 1.7f;
    // Above this diagonal the round lobe is nearest; below it, the notch at (0, 1) or the straight
    // side. Results are multiplied by 1.7 to undo the scaling of p.
    if (p.y + p.x > 1.0f) return (glm::length(p - glm::vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f) * 1.7f;
    const float a = glm::dot(p - glm::vec2(0.0f, 1.0f), p - glm::vec2(0.0f, 1.0f));
    const glm::vec2 m = p - 0.5f * std::max(p.x + p.y, 0.0f);
    const float b = glm::dot(m, m);
    const float sign = (p.x > p.y) ? 1.0f : -1.0f;
    return std::sqrt(std::min(a, b)) * sign * 1.7f;
}

float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec2 points[3] = {a, b, c};
    return Polygon(p, points);
}

}  // namespace engine::sdf
