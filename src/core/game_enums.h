#pragma once

#include <cstdint>

namespace core {

// Heading of the track and payload of corner events. The track itself only uses FORWARD, LEFT and RIGHT.
enum class DIRECTION : std::int32_t {
    FORWARD = 0,
    LEFT = 1,
    RIGHT = 2,
    UP = 3,
    DOWN = 4,
};

// Code of one track tile.
enum class GROUND_TYPE : std::int32_t {
    DEFAULT = 0,
    START = 1,
    END = 2,
    CORNER = 3,
};

}  // namespace core
