#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle in canvas units (y up), min corner bottom-left.
struct UiRect {
    glm::vec2 min{0.0f, 0.0f};
    glm::vec2 max{0.0f, 0.0f};

    static UiRect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    // Edges count as inside so that abutting elements leave no gap a touch can fall through.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    UiRect Offset(glm::vec2 by) const { return {min + by, max + by}; }
    UiRect Intersect(const UiRect& other) const {
        const glm::vec2 lo{std::max(min.x, other.min.x), std::max(min.y, other.min.y)};
        const glm::vec2 hi{std::min(max.x, other.max.x), std::min(max.y, other.max.y)};
        return {lo, glm::vec2{std::max(lo.x, hi.x), std::max(lo.y, hi.y)}};
    }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
