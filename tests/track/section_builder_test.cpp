/*
 * Checks how a stage row becomes a list of track sections: a start, middle sections that may turn
 * into corners or be followed by an inserted tile, and a goal. The builder draws from the engine's
 * shared random generator, so results depend on the seed and on the order of the draws. The tests
 * either choose settings that leave nothing to chance or repeat the draws themselves and compare.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/random.h"
#include "track/section_builder.h"
#include "track/track_trace.h"

namespace track {
namespace {

using TYPE = Section::TYPE;

// Seeds the generator before each build, so the same arguments give the same track. If the builder
// refuses the stage, this records a failure and returns an empty list, which is why callers check
// the size before they index.
std::vector<Section> Build(const Stage& stage, float insertProp, uint64_t seed = 5) {
    engine::Random::Seed(seed);
    auto sections = SectionBuilder::CreateSections(stage, insertProp);
    EXPECT_TRUE(sections.ok()) << sections.error();
    return sections.ok() ? *sections : std::vector<Section>{};
}

TEST(Section, InitShapesTheTiles) {
    Section start(4, TYPE::START);
    EXPECT_EQ(start.data, (std::vector<int32_t>{0, 0, 0, 0})) << "the constructor leaves every tile DEFAULT";
    start.Init(TYPE::START);
    EXPECT_EQ(start.data, (std::vector<int32_t>{1, 0, 0, 0}));
    Section goal(5, TYPE::DEFAULT);
    goal.Init(TYPE::END);
    EXPECT_EQ(goal.data, (std::vector<int32_t>{0, 2, 0, 0, 0}));
    EXPECT_EQ(goal.GetSectionType(), TYPE::END);
    // Init sets the length as well as the tiles: eleven tiles shrink to the five of a corner.
    Section corner(11, TYPE::DEFAULT);
    corner.Init(TYPE::CORNER);
    EXPECT_EQ(corner.data, (std::vector<int32_t>{3, 0, 0, 0, 0}));
    EXPECT_EQ(corner.GetTypeAt(0), core::GROUND_TYPE::CORNER);
}

TEST(SectionBuilder, SizeTwoIsStartAndGoalOnly) {
    // The bounds 3 and 9 have no effect on these two sections: the start has 4 tiles and the goal
    // 5. Even an insertion probability of 1 adds nothing, as there is no middle section to insert
    // after.
    const auto sections = Build(Stage(0, 2, 0, 3, 9), 1.0f);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].GetSectionType(), TYPE::START);
    EXPECT_EQ(sections[0].data, (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(sections[1].GetSectionType(), TYPE::END);
    EXPECT_EQ(sections[1].data, (std::vector<int32_t>{0, 2, 0, 0, 0}));
}

TEST(SectionBuilder, EveryMiddleSectionCanBecomeACornerAndInsertedTilesStayStraight) {
    const auto sections = Build(Stage(0, 6, 4, 7, 12), 1.0f);
    // start, 4 x (corner + inserted), goal
    ASSERT_EQ(sections.size(), 10u);
    // Middle sections sit at the odd indexes and the tile inserted after each at the next even
    // one, which gives 1 + 4 * 2 + 1 = 10 sections.
    for (size_t i = 1; i < 9; i += 2) {
        EXPECT_EQ(sections[i].GetSectionType(), TYPE::CORNER);
        EXPECT_EQ(sections[i].data, (std::vector<int32_t>{3, 0, 0, 0, 0}));
        EXPECT_EQ(sections[i + 1].GetSectionType(), TYPE::DEFAULT);
        EXPECT_EQ(sections[i + 1].GetLength(), 1);
    }
}

TEST(SectionBuilder, InsertionProbabilityZeroNeverInsertsAndEqualBoundsFixTheLength) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        const auto sections = Build(Stage(0, 9, 0, 6, 6), 0.0f, seed);
        ASSERT_EQ(sections.size(), 9u);
        for (size_t i = 1; i + 1 < sections.size(); ++i) {
            EXPECT_EQ(sections[i].GetSectionType(), TYPE::DEFAULT);
            EXPECT_EQ(sections[i].GetLength(), 6);
        }
    }
}

TEST(SectionBuilder, DrawsLengthsInsertionsAndCornersInThatOrder) {
    const Stage stage(0, 5, 2, 4, 9);
    const float insertProp = 0.5f;
    // Repeats the builder's draws from the same seed. All values come from one sequence, so a draw
    // added, dropped or moved in the builder shifts those after it and breaks the comparison.
    engine::Random::Seed(77);
    std::vector<int> lengths;
    std::vector<bool> inserted;
    for (int i = 0; i < stage.size; ++i) {
        // A length is drawn for the start and the goal too, although their lengths are fixed;
        // leaving these draws out would shift the rest.
        lengths.push_back(engine::Random::Range(4, 9));
        if (i > 0 && i < stage.size - 1) inserted.push_back(engine::Random::Value() < insertProp);
    }
    std::vector<int> candidates{0, 1, 2};  // middle sections in order
    std::vector<int> corners;
    for (int c = 0; c < stage.corner; ++c) {
        // The result is used as an index, so the upper bound must be exclusive. Erasing the pick
        // keeps a section from being chosen twice.
        const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
        corners.push_back(candidates[static_cast<size_t>(k)]);
        candidates.erase(candidates.begin() + k);
    }

    const auto sections = Build(stage, insertProp, 77);
    // Here s walks the built sections and m the middle ones. An inserted tile moves s one step
    // further, so after the loop just the goal is left and s + 1 equals the size.
    size_t s = 1;
    for (int m = 0; m < 3; ++m) {
        const bool corner = std::find(corners.begin(), corners.end(), m) != corners.end();
        ASSERT_LT(s, sections.size());
        EXPECT_EQ(sections[s].GetSectionType(), corner ? TYPE::CORNER : TYPE::DEFAULT) << "middle " << m;
        // A corner has 5 tiles whatever length was drawn. The index is m + 1 because lengths
        // begins with the start section.
        EXPECT_EQ(sections[s].GetLength(), corner ? 5 : lengths[static_cast<size_t>(m + 1)])
            << "middle " << m;
        ++s;
        if (inserted[static_cast<size_t>(m)]) {
            EXPECT_EQ(sections[s++].GetLength(), 1) << "after middle " << m;
        }
    }
    EXPECT_EQ(s + 1, sections.size());
    EXPECT_EQ(sections.back().GetSectionType(), TYPE::END);
}

TEST(SectionBuilder, TraceShowsEverySectionWithItsTiles) {
    const auto sections = Build(Stage(0, 2, 0, 3, 9), 0.0f);
    EXPECT_EQ(SectionsToJson(sections).dump(),
              R"([{"sectionType":"START","data":[1,0,0,0]},{"sectionType":"END","data":[0,2,0,0,0]}])");
    EXPECT_EQ(StageToJson(Stage(4, 5, 1, 9, 11)).dump(),
              R"({"level":4,"size":5,"corner":1,"minSideLength":9,"maxSideLength":11})");
}

TEST(SectionBuilder, RefusesStagesTheTableRulesForbid) {
    // One section cannot be both start and goal; 3 corners do not fit into the 4 - 2 = 2 middle
    // sections; and a minimum length of 5 exceeds the maximum of 4.
    EXPECT_FALSE(SectionBuilder::CreateSections(Stage(0, 1, 0, 3, 4), 0.0f).ok());
    EXPECT_FALSE(SectionBuilder::CreateSections(Stage(0, 4, 3, 3, 4), 0.0f).ok());
    EXPECT_FALSE(SectionBuilder::CreateSections(Stage(0, 4, 0, 5, 4), 0.0f).ok());
}

}  // namespace
}  // namespace track
