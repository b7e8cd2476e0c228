#pragma once

#include "engine/scene/component.h"
#include "track/level_tables.h"
#include "track/obstacle_layout.h"

namespace track {

// A wall standing across a tile, built block by block from an obstacle map, with its Pass volume
// just behind it.
class Obstacle : public engine::Component {
public:
    static constexpr float unit = OBSTACLE_UNIT;
    // How far behind the wall the pass volume starts, and how deep it is: a runner pushed back by a
    // block never reaches it, one that got through meets it within a step or two.
    static constexpr float PASS_DISTANCE = 0.3f;
    static constexpr float PASS_DEPTH = 0.3f;

    // Re-arms the Pass, fits its volume to the drawing, and takes one "ObstacleUnit" from the pool for
    // every non-empty cell, placed and scaled under this object.
    void OnCreate(const ObstacleMap& map);
};

}  // namespace track
