#include "tools/autoplay/shape_planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "runner/runner_motion.h"

namespace tools::autoplay {
namespace {

constexpr int SAMPLES_PER_SIDE = 100;
constexpr int SAMPLES = 2 * SAMPLES_PER_SIDE + 1;

float SampleShape(int sample) {
    return static_cast<float>(sample - SAMPLES_PER_SIDE) / SAMPLES_PER_SIDE;
}

// The runner's scale at every sampled shape: the same for every wall, so worked out once.
const std::array<glm::vec3, SAMPLES>& SampleScales() {
    static const std::array<glm::vec3, SAMPLES> scales = [] {
        std::array<glm::vec3, SAMPLES> made{};
        for (int i = 0; i < SAMPLES; ++i)
            made[static_cast<std::size_t>(i)] = runner::ShapeScale(SampleShape(i));
        return made;
    }();
    return scales;
}

}  // namespace

std::vector<ShapeRange> PassingShapes(const std::vector<BlockBox>& blocks, float runnerBottom,
                                      float clearance) {
    // A block stops a shape of half width `half` and top `top` when left < half, -half < right,
    // its bottom lies below `top` and its top above the runner's feet. Negation is exact, so the
    // first two read max(left, -right) < half: each block above the feet is a corner (reach,
    // bottom), and a shape is stopped when some corner reaches less than its half width and lies
    // lower than its top. With the corners sorted by reach, each keeping the lowest bottom of those
    // before it, a shape takes one binary search instead of a test of every block, and answers the
    // same.
    const float feet = runnerBottom - clearance;
    struct Corner {
        float reach;
        float bottom;
    };
    std::vector<Corner> corners;
    corners.reserve(blocks.size());
    for (const BlockBox& block : blocks) {
        if (block.top > feet) corners.push_back({std::max(block.left, -block.right), block.bottom});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.reach < b.reach; });
    for (std::size_t i = 1; i < corners.size(); ++i) {
        corners[i].bottom = std::min(corners[i].bottom, corners[i - 1].bottom);
    }

    const std::array<glm::vec3, SAMPLES>& scales = SampleScales();
    std::vector<ShapeRange> ranges;
    bool open = false;
    for (std::size_t i = 0; i < scales.size(); ++i) {
        const float half = scales[i].x * 0.5f + clearance;
        const float top = runnerBottom + scales[i].y + clearance;
        // The corners that reach less than `half` are a prefix; the last of them holds their lowest bottom.
        const auto inside =
            std::lower_bound(corners.begin(), corners.end(), half,
                             [](const Corner& corner, float value) { return corner.reach < value; });
        const bool passes = inside == corners.begin() || !(std::prev(inside)->bottom < top);
        const float shape = SampleShape(static_cast<int>(i));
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
