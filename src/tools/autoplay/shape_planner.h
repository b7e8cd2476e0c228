#pragma once

#include <optional>
#include <vector>

namespace tools::autoplay {

// One block of a wall as the runner sees it: across its lane (0 on the runner's centre line) and up.
struct BlockBox {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

// A range of shape values that get through a wall.
struct ShapeRange {
    float from = 0.0f;
    float to = 0.0f;
    float Width() const { return to - from; }
};

// The shape values in -1..1 whose box clears every block by `clearance`, for a runner whose box
// stands on `runnerBottom`; in increasing order.
std::vector<ShapeRange> PassingShapes(const std::vector<BlockBox>& blocks, float runnerBottom,
                                      float clearance);

// The shape to drag towards: the nearest passing value to `current`, kept `margin` inside its range.
// Ranges narrower than two margins count only when there is nothing wider (then their middle is the
// aim). Nothing when nothing passes.
std::optional<float> ChooseShape(const std::vector<ShapeRange>& ranges, float current, float margin);

}  // namespace tools::autoplay
