/*
 * Judges which runner shapes get through a wall. JudgeWall lays the map out into block boxes,
 * slides the runner's box through 2001 shape values from -1 to 1 and gathers neighbouring passes
 * into windows. Those windows, with a separate test of the neutral shape, decide the demand.
 * Blocks and runner are compared in one cross-section, x across the lane and y above the tiles, so
 * both must keep that frame.
 */
#include "track/wall_fairness.h"

#include <cmath>

#include "track/obstacle_layout.h"
#include "track/track_layer.h"

namespace track {
namespace {

// Shape values are judged on a grid this fine; a drag of one pixel moves the shape by 0.005.
constexpr int SAMPLES_PER_SIDE = 1000;

struct Box {
    float left, right, bottom, top;
};

std::vector<Box> BlockBoxes(const ObstacleMap& map) {
    std::vector<Box> boxes;
    const float half = OBSTACLE_UNIT * 0.5f;
    for (const ObstacleBlock& block : LayoutObstacle(map)) {
        const float x = block.localPosition.x;
        // Block positions are relative to the obstacle's own height; adding it puts them on the
        // scale RUNNER_BOTTOM uses.
        const float y = OBSTACLE_HEIGHT + block.localPosition.y;
        boxes.push_back({x - half, x + half, y - half, y + half});
    }
    return boxes;
}

// Whether the runner's box grown by `grow` on every side (shrunk when negative) overlaps a block.
bool Hits(const std::vector<Box>& blocks, float deformation, float grow) {
    const RunnerBox runner = RunnerBoxAt(deformation);
    const Box box{-runner.width * 0.5f - grow, runner.width * 0.5f + grow, RUNNER_BOTTOM - grow,
                  RUNNER_BOTTOM + runner.height + grow};
    for (const Box& block : blocks) {
        // The comparisons are strict, so boxes that merely share an edge do not count as
        // overlapping.
        if (block.left < box.right && block.right > box.left && block.bottom < box.top &&
            block.top > box.bottom)
            return true;
    }
    return false;
}

}  // namespace

RunnerBox RunnerBoxAt(float deformation) {
    const float v = std::fmax(-1.0f, std::fmin(1.0f, deformation));
    const float a = v * 0.6f;
    // At 1, a is 0.6: width 1.81, height 0.4, and the longer side gains 0.2115, giving about 2.22
    // by 0.44. At -1 the sides swap; at 0 the box is 1.1 by 1.1.
    float width = 1.0f + a * (v > 0.0f ? 1.35f : 1.0f);
    float height = 1.0f - a * (v > 0.0f ? 1.0f : 1.35f);
    const float d = std::fabs(width - height) * 0.15f;
    if (width > height) width += d;
    if (height > width) height += d;
    return {width * 1.1f, height * 1.1f};
}

bool WallVerdict::Passes(float deformation) const {
    for (const ShapeWindow& window : windows) {
        if (deformation >= window.from && deformation <= window.to) return true;
    }
    return false;
}

WallVerdict JudgeWall(const ObstacleMap& map, float clearance) {
    const std::vector<Box> blocks = BlockBoxes(map);
    WallVerdict verdict;
    verdict.blocks = static_cast<int>(blocks.size());
    bool open = false;
    for (int i = -SAMPLES_PER_SIDE; i <= SAMPLES_PER_SIDE; ++i) {
        const float v = static_cast<float>(i) / SAMPLES_PER_SIDE;
        const bool passes = !Hits(blocks, v, clearance);
        // A window opens on the first pass after a blocked sample, so back() below has an element
        // whenever passes is true.
        if (passes && !open) verdict.windows.push_back({v, v});
        if (passes) verdict.windows.back().to = v;
        open = passes;
    }
    // Shrinking the box demands an overlap deeper than the clearance, so a near miss is neither a
    // pass nor a rejection.
    verdict.neutralRejected = Hits(blocks, 0.0f, -clearance);
    bool tall = false;
    bool wide = false;
    for (const ShapeWindow& window : verdict.windows) {
        tall |= window.from < 0.0f;
        wide |= window.to > 0.0f;
    }
    // The order matters: past the neutral test no window contains 0, so each lies wholly on the
    // tall or the wide side.
    if (verdict.windows.empty()) {
        verdict.demand = WallDemand::IMPASSABLE;
    } else if (!verdict.neutralRejected || verdict.Passes(0.0f)) {
        verdict.demand = WallDemand::NEUTRAL_PASSES;
    } else if (tall && wide) {
        verdict.demand = WallDemand::EITHER;
    } else {
        verdict.demand = tall ? WallDemand::TALL : WallDemand::WIDE;
    }
    return verdict;
}

bool ShareAShape(const WallVerdict& a, const WallVerdict& b) {
    for (const ShapeWindow& x : a.windows) {
        for (const ShapeWindow& y : b.windows) {
            // Ends are inclusive: windows -1..-0.2 and -0.2..0.5 share -0.2. A wall without
            // windows shares nothing.
            if (x.from <= y.to && y.from <= x.to) return true;
        }
    }
    return false;
}

const char* DemandLetter(WallDemand demand) {
    switch (demand) {
        case WallDemand::TALL:
            return "T";
        case WallDemand::WIDE:
            return "W";
        case WallDemand::EITHER:
            return "X";
        case WallDemand::NEUTRAL_PASSES:
            return "N";
        case WallDemand::IMPASSABLE:
            return "!";
    }
    return "?";
}

}  // namespace track
