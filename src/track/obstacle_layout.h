#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "track/level_tables.h"

namespace track {

// Edge length of one obstacle block, in world units.
inline constexpr float OBSTACLE_UNIT = 0.32f;

// Where one block of a wall sits under its "Obstacle" object.
struct ObstacleBlock {
    glm::vec3 localPosition{0.0f};
    glm::vec3 localScale{0.0f};
    int32_t row = 0;
    int32_t column = 0;
};

// The blocks of a map in cell order, skipping empty cells; any non-zero cell is one block. The grid is
// centred across, its top row is highest and its bottom row stands one unit above the obstacle's origin;
// every block is scaled (1, 1, 0.5) x unit. The Obstacle component spawns one "ObstacleUnit" per entry.
std::vector<ObstacleBlock> LayoutObstacle(const ObstacleMap& map);

}  // namespace track
