#include "tools/autoplay/shape_planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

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

// The sampled shapes ordered by width, narrowest first (ties in sample order).
const std::array<std::size_t, SAMPLES>& SamplesNarrowestFirst() {
    static const std::array<std::size_t, SAMPLES> order = [] {
        std::array<std::size_t, SAMPLES> made{};
        std::iota(made.begin(), made.end(), std::size_t{0});
        const std::array<glm::vec3, SAMPLES>& scales = SampleScales();
        std::stable_sort(made.begin(), made.end(),
                         [&scales](std::size_t a, std::size_t b) { return scales[a].x < scales[b].x; });
        return made;
    }();
    return order;
}

}  // namespace

std::vector<ShapeRange> PassingShapes(const std::vector<BlockBox>& blocks, float runnerBottom,
                                      float clearance) {
    // A block stops a shape of half width `half` and top `top` when left < half, -half < right,
    // its bottom lies below `top` and its top above the runner's feet. Negation is exact, so the
    // first two read max(left, -right) < half. With the shapes taken narrowest first, the shapes a
    // block reaches into are all those from the first one wider than its reach on: so each block
    // marks that place with its bottom, a running minimum carries the lowest bottom so far, and a
    // shape is stopped exactly when that lies below its top. Adding the clearance keeps the order
    // of the widths, so the order is worked out once.
    const std::array<glm::vec3, SAMPLES>& scales = SampleScales();
    const std::array<std::size_t, SAMPLES>& narrowestFirst = SamplesNarrowestFirst();
    std::array<float, SAMPLES> halves{};
    for (std::size_t place = 0; place < SAMPLES; ++place) {
        halves[place] = scales[narrowestFirst[place]].x * 0.5f + clearance;
    }
    std::array<float, SAMPLES> lowest;
    lowest.fill(std::numeric_limits<float>::infinity());
    const float feet = runnerBottom - clearance;
    for (const BlockBox& block : blocks) {
        if (!(block.top > feet)) continue;
        const float reach = std::max(block.left, -block.right);
        const auto first = std::upper_bound(halves.begin(), halves.end(), reach);
        if (first == halves.end()) continue;
        float& mark = lowest[static_cast<std::size_t>(first - halves.begin())];
        mark = std::min(mark, block.bottom);
    }
    std::array<bool, SAMPLES> stopped{};
    float lowestSoFar = std::numeric_limits<float>::infinity();
    for (std::size_t place = 0; place < SAMPLES; ++place) {
        lowestSoFar = std::min(lowestSoFar, lowest[place]);
        const std::size_t i = narrowestFirst[place];
        stopped[i] = lowestSoFar < runnerBottom + scales[i].y + clearance;
    }

    std::vector<ShapeRange> ranges;
    bool open = false;
    for (std::size_t i = 0; i < SAMPLES; ++i) {
        const bool passes = !stopped[i];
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
