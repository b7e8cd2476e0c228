/*
 * Checks how a map of cells becomes placed blocks, and what shape a wall made from such a map
 * demands of the runner. Maps are given as raw cells, row by row from the top, or as drawings that
 * Draw turns into ones and zeros.
 */
#include <gtest/gtest.h>

#include "track/obstacle_layout.h"
#include "track/wall_fairness.h"

namespace track {
namespace {

ObstacleMap Map(int32_t width, int32_t height, std::vector<int32_t> cells) {
    return ObstacleMap(width, height, std::make_shared<std::vector<int32_t>>(std::move(cells)));
}

// A drawing row by row, '#' for a block.
ObstacleMap Draw(const std::vector<std::string>& rows) {
    std::vector<int32_t> cells;
    for (const auto& row : rows)
        for (char c : row) cells.push_back(c == '#' ? 1 : 0);
    // The width comes from the first row, so a drawing needs at least one row and rows of equal
    // length.
    return Map(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), cells);
}

TEST(ObstacleLayout, ThreeByTwoMapIsCentredWithTheTopRowHighest) {
    const auto blocks = LayoutObstacle(Map(3, 2, {1, 0, 2, 1, 1, 1}));
    ASSERT_EQ(blocks.size(), 5u) << "the empty cell is skipped, any non-zero cell is one block";
    const float u = OBSTACLE_UNIT;
    // With an odd width the middle column sits at x = 0, and the bottom row is one unit up, not at
    // 0. The top left cell of this map therefore lands at (-u, 2u).
    const std::vector<glm::vec3> expected{{-u, 2 * u, 0}, {u, 2 * u, 0}, {-u, u, 0}, {0, u, 0}, {u, u, 0}};
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_NEAR(blocks[i].localPosition.x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(blocks[i].localPosition.y, expected[i].y, 1e-6f) << i;
        EXPECT_EQ(blocks[i].localPosition.z, 0.0f);
        EXPECT_EQ(blocks[i].localScale, glm::vec3(0.32f, 0.32f, 0.16f));
    }
    // An even width has no middle column, so two cells sit half a unit either side of the centre.
    const auto even = LayoutObstacle(Map(2, 1, {1, 1}));
    EXPECT_NEAR(even[0].localPosition.x, -0.16f, 1e-6f);
    EXPECT_NEAR(even[1].localPosition.x, 0.16f, 1e-6f);
}

TEST(WallFairness, RunnerBoxFollowsTheShapeTable) {
    struct Row {
        float v, width, height;
    };
    // Width at v equals height at -v, and 3 gives the same box as 1, so v is clamped at the upper
    // end.
    for (const Row& row : {Row{-1.0f, 0.44f, 2.2237f}, Row{-0.5f, 0.77f, 1.6618f}, Row{0.0f, 1.1f, 1.1f},
                           Row{0.5f, 1.6618f, 0.77f}, Row{1.0f, 2.2237f, 0.44f}, Row{3.0f, 2.2237f, 0.44f}}) {
        const RunnerBox box = RunnerBoxAt(row.v);
        EXPECT_NEAR(box.width, row.width, 1e-3f) << row.v;
        EXPECT_NEAR(box.height, row.height, 1e-3f) << row.v;
    }
}

TEST(WallFairness, JudgesWhatAWallDemands) {
    // The gap is three cells, 3 x 0.32 = 0.96 wide: the 0.44 box at v = -1 fits, the 1.1 box at v
    // = 0 does not.
    const auto gate = JudgeWall(Draw({"#####...#####", "#####...#####", "#####...#####"}));
    EXPECT_EQ(gate.demand, WallDemand::TALL);
    EXPECT_TRUE(gate.Passes(-1.0f));
    EXPECT_FALSE(gate.Passes(-0.2f));
    const auto bench = JudgeWall(Draw({"#############", "#############", "#...........#", "#...........#"}));
    EXPECT_EQ(bench.demand, WallDemand::WIDE);
    EXPECT_FALSE(ShareAShape(gate, bench));
    // Joins the gate's slot to the bench's low opening, so it shares a shape with each of them
    // although they share none with each other.
    const auto cross = JudgeWall(Draw({"#####...#####", "#####...#####", "#...........#", "#...........#"}));
    EXPECT_EQ(cross.demand, WallDemand::EITHER);
    EXPECT_TRUE(ShareAShape(gate, cross));
    EXPECT_TRUE(ShareAShape(bench, cross));
    EXPECT_EQ(JudgeWall(Draw({"###.....###", "###.....###", "###.....###"})).demand,
              WallDemand::NEUTRAL_PASSES);
    EXPECT_EQ(JudgeWall(Draw({"#############", "#############"})).demand, WallDemand::IMPASSABLE);
}

}  // namespace
}  // namespace track
