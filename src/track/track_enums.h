#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace track {

// Heading of the track and of corner events. The track itself only uses FORWARD, LEFT and RIGHT.
enum class DIRECTION : int32_t { FORWARD = 0, LEFT = 1, RIGHT = 2, UP = 3, DOWN = 4 };

// Code of one ground tile.
enum class GROUND_TYPE : int32_t { DEFAULT = 0, START = 1, END = 2, CORNER = 3 };

// World axis of a heading: RIGHT is +x, LEFT is -x, everything else is forward (+z). The world is y-up.
inline glm::vec3 GetCurrentDirection(DIRECTION direction) {
    switch (direction) {
        case DIRECTION::RIGHT:
            return {1.0f, 0.0f, 0.0f};
        case DIRECTION::LEFT:
            return {-1.0f, 0.0f, 0.0f};
        default:
            return {0.0f, 0.0f, 1.0f};
    }
}

const char* ToString(DIRECTION direction);
const char* ToString(GROUND_TYPE type);

}  // namespace track
