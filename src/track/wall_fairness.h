#pragma once

#include <vector>

#include "track/level_tables.h"

namespace track {

// Cross-section of the runner's trigger box for a shape value in -1..1 (tall-thin to wide-flat): the
// character's unit box scaled by its root, (w x 1.1, h x 1.1), centred across the lane, bottom at
// RUNNER_BOTTOM.
struct RunnerBox {
    float width = 0.0f;
    float height = 0.0f;
};
RunnerBox RunnerBoxAt(float deformation);

// The runner stands at 0.58 and its character's root 0.1 below that; tiles lie at height 0.
inline constexpr float RUNNER_BOTTOM = 0.48f;
// Room kept between runner and block for a pass to count as safe, and overlap needed for a block to
// count as surely hit: covers the lane centring tolerance (0.02) and physics contact slop.
inline constexpr float WALL_CLEARANCE = 0.03f;

// A range of shape values that pass a wall.
struct ShapeWindow {
    float from = 0.0f;
    float to = 0.0f;
};

enum class WallDemand { TALL, WIDE, EITHER, NEUTRAL_PASSES, IMPASSABLE };

// What a wall asks of the runner, judged on its blocks' boxes (unit cubes centred on each block).
struct WallVerdict {
    std::vector<ShapeWindow> windows;  // shape values that pass with clearance, in increasing order
    bool neutralRejected = false;      // the neutral shape overlaps a block by at least the clearance
    WallDemand demand = WallDemand::IMPASSABLE;
    int blocks = 0;

    bool Passes(float deformation) const;
};

WallVerdict JudgeWall(const ObstacleMap& map, float clearance = WALL_CLEARANCE);

// True when one shape passes both walls, so the runner need not change between them.
bool ShareAShape(const WallVerdict& a, const WallVerdict& b);

// "T", "W", "X" (either), "N" (neutral passes) or "!" (nothing passes).
const char* DemandLetter(WallDemand demand);

}  // namespace track
