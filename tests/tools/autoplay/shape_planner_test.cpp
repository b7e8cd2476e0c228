#include <gtest/gtest.h>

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
