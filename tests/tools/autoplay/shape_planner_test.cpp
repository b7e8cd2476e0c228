#include <random>

#include <gtest/gtest.h>

#include "runner/runner_motion.h"

#include "tools/autoplay/shape_planner.h"

namespace {

using tools::autoplay::BlockBox;
using tools::autoplay::ChooseShape;
using tools::autoplay::PassingShapes;
using tools::autoplay::ShapeRange;

constexpr float BOTTOM = 0.48f;
constexpr float UNIT = 0.32f;

// A wall of unit blocks filling columns -4..4 and rows 0..9 except the cells `open` says are empty.
template <class Open>
std::vector<BlockBox> Wall(Open open) {
    std::vector<BlockBox> blocks;
    for (int column = -4; column <= 4; ++column) {
        for (int row = 0; row < 10; ++row) {
            if (open(column, row)) continue;
            const float x = static_cast<float>(column) * UNIT;
            const float y = 0.51f + static_cast<float>(row) * UNIT;
            blocks.push_back({x - UNIT / 2, x + UNIT / 2, y, y + UNIT});
        }
    }
    return blocks;
}

TEST(ShapePlanner, FindsTheShapesThatFitTheOpening) {
    // A narrow slot three blocks wide (0.96) and nine high: only tall shapes get through.
    const auto slot = Wall([](int column, int row) { return std::abs(column) <= 1 && row < 9; });
    // A low tunnel the whole width and two blocks high (0.64): only flat shapes get through.
    const auto tunnel = Wall([](int, int row) { return row < 2; });
    const struct {
        const std::vector<BlockBox>* wall;
        float lowest;
        float highest;
    } cases[] = {{&slot, -1.0f, -0.2f}, {&tunnel, 0.3f, 1.0f}};
    for (const auto& c : cases) {
        const std::vector<ShapeRange> ranges = PassingShapes(*c.wall, BOTTOM, 0.05f);
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_GE(ranges[0].from, c.lowest);
        EXPECT_LE(ranges[0].to, c.highest);
    }
    EXPECT_TRUE(PassingShapes(Wall([](int, int) { return false; }), BOTTOM, 0.05f).empty());
}

// The plain search: every sampled shape tested against every block.
std::vector<ShapeRange> EveryBlockAtEveryShape(const std::vector<BlockBox>& blocks, float bottom,
                                               float clearance) {
    std::vector<ShapeRange> ranges;
    bool open = false;
    for (int i = -100; i <= 100; ++i) {
        const float shape = static_cast<float>(i) / 100;
        const glm::vec3 scale = runner::ShapeScale(shape);
        const float half = scale.x * 0.5f + clearance;
        const float low = bottom - clearance;
        const float top = bottom + scale.y + clearance;
        bool passes = true;
        for (const BlockBox& block : blocks) {
            if (block.left < half && block.right > -half && block.bottom < top && block.top > low)
                passes = false;
        }
        if (passes && !open) ranges.push_back({shape, shape});
        if (passes) ranges.back().to = shape;
        open = passes;
    }
    return ranges;
}

TEST(ShapePlanner, AnswersAsTestingEveryBlockAtEveryShape) {
    // Walls with random holes, shifted across the lane and up, some blocks resting exactly on a
    // shape's edge (the unit grid meets the sampled sizes): the bot's verdicts must not move.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> shift(-0.5f, 0.5f);
    std::bernoulli_distribution hole(0.35);
    for (int wall = 0; wall < 300; ++wall) {
        const float across = wall % 3 == 0 ? 0.0f : shift(random);
        const float up = wall % 4 == 0 ? 0.0f : shift(random) * 0.5f;
        std::vector<BlockBox> blocks = Wall([&](int, int) { return hole(random); });
        for (BlockBox& block : blocks)
            block = {block.left + across, block.right + across, block.bottom + up, block.top + up};
        const std::vector<ShapeRange> expected = EveryBlockAtEveryShape(blocks, BOTTOM, 0.06f);
        const std::vector<ShapeRange> ranges = PassingShapes(blocks, BOTTOM, 0.06f);
        ASSERT_EQ(ranges.size(), expected.size()) << "wall " << wall;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].from, expected[i].from) << "wall " << wall;
            EXPECT_EQ(ranges[i].to, expected[i].to) << "wall " << wall;
        }
    }
}

TEST(ShapePlanner, AimsInsideTheNearestRoomyRange) {
    const std::vector<ShapeRange> ranges = {{-0.9f, -0.5f}, {0.2f, 0.25f}, {0.4f, 1.0f}};
    const struct {
        float current;
        float aim;
    } cases[] = {{0.0f, 0.48f}, {-0.7f, -0.7f}, {-0.3f, -0.58f}, {0.9f, 0.9f}, {1.0f, 0.92f}};
    for (const auto& c : cases)
        EXPECT_NEAR(*ChooseShape(ranges, c.current, 0.08f), c.aim, 1e-5f) << c.current;
    EXPECT_NEAR(*ChooseShape({{0.2f, 0.25f}}, -1.0f, 0.08f), 0.225f, 1e-5f)
        << "a narrow range alone: its middle";
    EXPECT_FALSE(ChooseShape({}, 0.0f, 0.08f).has_value());
}

}  // namespace
