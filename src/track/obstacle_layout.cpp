/*
 * Converts the flat cell list of a drawing into block positions and scales, as plain data that
 * needs no scene objects.
 */
#include "track/obstacle_layout.h"

namespace track {

std::vector<ObstacleBlock> LayoutObstacle(const ObstacleMap& map) {
    std::vector<ObstacleBlock> blocks;
    // The width divides the cell index below, so it has to be at least 1.
    if (map.width < 1 || !map.data) return blocks;
    // Centring uses the exact half width, so an even-width grid is centred too.
    const float centre = static_cast<float>(map.width - 1) * 0.5f;
    const auto& cells = *map.data;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == 0) continue;
        // Cells run row by row from the top. With width 3 and height 2, cell 5 is row 1, column 2,
        // which puts its block at x = (2 - 1) * 0.32 = 0.32 and y = (2 - 1) * 0.32 = 0.32.
        const auto row = static_cast<int32_t>(i) / map.width;
        const auto column = static_cast<int32_t>(i) % map.width;
        ObstacleBlock block;
        block.row = row;
        block.column = column;
        block.localPosition = {(static_cast<float>(column) - centre) * OBSTACLE_UNIT,
                               static_cast<float>(map.height - row) * OBSTACLE_UNIT, 0.0f};
        block.localScale = glm::vec3(1.0f, 1.0f, 0.5f) * OBSTACLE_UNIT;
        blocks.push_back(block);
    }
    return blocks;
}

}  // namespace track
