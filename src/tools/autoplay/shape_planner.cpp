#include "tools/autoplay/shape_planner.h"

#include <algorithm>
#include <cmath>

#include "runner/runner_motion.h"

namespace tools::autoplay {
namespace {

constexpr int SAMPLES_PER_SIDE = 100;

bool Clears(const std::vector<BlockBox>& blocks, float shape, float runnerBottom, float clearance) {
    const glm::vec3 scale = runner::ShapeScale(shape);
    const float half = scale.x * 0.5f + clearance;
    const float bottom = runnerBottom - clearance;
    const float top = runnerBottom + scale.y + clearance;
    for (const BlockBox& block : blocks) {
        if (block.left < half && block.right > -half && block.bottom < top && block.top > bottom)
            return false;
    }
    return true;
}

}  // namespace

std::vector<ShapeRange> PassingShapes(const std::vector<BlockBox>& blocks, float runnerBottom,
                                      float clearance) {
    std::vector<ShapeRange> ranges;
    bool open = false;
    for (int i = -SAMPLES_PER_SIDE; i <= SAMPLES_PER_SIDE; ++i) {
        const float shape = static_cast<float>(i) / SAMPLES_PER_SIDE;
        const bool passes = Clears(blocks, shape, runnerBottom, clearance);
        if (passes && !open) ranges.push_back({shape, shape});
        if (passes) ranges.back().to = shape;
        open = passes;
    }
    return ranges;
}

std::optional<float> ChooseShape(const std::vector<ShapeRange>& ranges, float current, float margin) {
    // A range narrower than two margins is a last resort: the runner's own drift could miss it.
    const bool anyRoomy = std::any_of(ranges.begin(), ranges.end(), [margin](const ShapeRange& range) {
        return range.Width() >= 2.0f * margin;
    });
    std::optional<float> best;
    float bestDistance = 0.0f;
    for (const ShapeRange& range : ranges) {
        if (anyRoomy && range.Width() < 2.0f * margin) continue;
        const float inset = std::min(margin, range.Width() * 0.5f);
        const float aim = std::clamp(current, range.from + inset, range.to - inset);
        const float distance = std::abs(aim - current);
        if (!best || distance < bestDistance) {
            best = aim;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace tools::autoplay
