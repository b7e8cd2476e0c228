/*
 * Checks how sections become tiles without making scene objects: sections go into a
 * TrackGenerator, a RecordingTrackLayer takes down what would be spawned, and the recorded plan is
 * compared tile by tile. The helpers wrap a few middle sections in a start and a goal, seed the
 * random source and lay them. That source is shared global state, so a result repeats only if the
 * seed is set before the generator draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/base/random.h"
#include "track/recording_track_layer.h"
#include "track/track_generator.h"
#include "track_test_tables.h"

namespace track {
namespace {

using TYPE = Section::TYPE;
using testing_tables::Unchecked;

Section Make(TYPE type, int32_t length) {
    Section section(length, type);
    section.Init(type);
    return section;
}

// A middle section at position i becomes section i + 1, and the first one begins at tile 4, after
// the four start tiles. The list is taken by value because its elements are moved out, so a
// caller's own vector stays usable.
std::vector<Section> Track(std::vector<Section> middle) {
    std::vector<Section> sections{Make(TYPE::START, 4)};
    for (auto& s : middle) sections.push_back(std::move(s));
    sections.push_back(Make(TYPE::END, 5));
    return sections;
}

struct Laid {
    TrackPlan plan;
    float progress = 0.0f;
};

Laid Lay(const std::vector<Section>& sections, const ObstacleTableData& tables, float moneyProp,
         int32_t boosterTarget = TrackGenerator::NO_BOOSTER, uint64_t seed = 9) {
    // Seeding comes first, so two calls with equal arguments lay the same track whatever ran
    // before them.
    engine::Random::Seed(seed);
    TrackGenerator generator(moneyProp);
    RecordingTrackLayer layer;
    Laid laid;
    laid.progress = generator.LaySections(sections, 0, tables, layer, boosterTarget);
    laid.plan = layer.Plan();
    return laid;
}

// Map numbers of the walls on one section's tiles, 0 for a tile without one.
std::vector<int32_t> Walls(const TrackPlan& plan, size_t section) {
    std::vector<int32_t> walls;
    for (const PlannedTile& tile : plan.tiles)
        if (tile.section == section) walls.push_back(tile.obstacle);
    return walls;
}

glm::vec3 Step(core::DIRECTION direction) {
    return GetCurrentDirection(direction) * TrackGenerator::interval;
}

TEST(TrackGenerator, TilesStartAtTheOriginAndCornersTurnAfterThemselves) {
    const auto tables = Unchecked({});
    const auto sections = Track({Make(TYPE::DEFAULT, 3), Make(TYPE::CORNER, 5), Make(TYPE::DEFAULT, 2)});
    const auto laid = Lay(sections, tables, 0.0f);
    const auto& tiles = laid.plan.tiles;
    ASSERT_EQ(tiles.size(), 4u + 3 + 5 + 2 + 5);
    EXPECT_EQ(tiles[0].position, glm::vec3(0.0f));
    // Four start tiles and three straight ones come before the corner section, whose first tile
    // does the turning.
    const size_t corner = 7;
    ASSERT_TRUE(tiles[corner].corner);
    const core::DIRECTION turned = tiles[corner].ground.direction;
    ASSERT_NE(turned, core::DIRECTION::FORWARD);
    for (size_t i = 1; i < tiles.size(); ++i) {
        // The step into tile i follows the heading in force before it, so the corner itself still
        // lies straight ahead and tile 8 is the first one displaced sideways. The corner's ground
        // direction has already turned, hence <= here and < in the direction check.
        const core::DIRECTION heading = i <= corner ? core::DIRECTION::FORWARD : turned;
        EXPECT_EQ(tiles[i].position - tiles[i - 1].position, Step(heading)) << "tile " << i;
        EXPECT_EQ(tiles[i].ground.direction, i < corner ? core::DIRECTION::FORWARD : turned) << "tile " << i;
    }
    EXPECT_FLOAT_EQ(tiles[corner].ground.YawDegrees(), turned == core::DIRECTION::RIGHT ? 90.0f : -90.0f);
    EXPECT_FLOAT_EQ(tiles[corner - 1].ground.YawDegrees(), 0.0f);
    EXPECT_EQ(tiles[corner].ground.type, core::GROUND_TYPE::CORNER);
    // With 19 tiles this is tile 15, the second of the goal tiles 14 to 18. The progress value
    // below comes to 19 * 5 - 10 = 85.
    EXPECT_TRUE(tiles[tiles.size() - 4].goal);
    EXPECT_TRUE(tiles[tiles.size() - 4].ground.ShowsGoalLine());
    EXPECT_FLOAT_EQ(laid.progress, static_cast<float>(tiles.size()) * 5.0f - 10.0f);
}

TEST(TrackGenerator, HeadingsAlternateAndNeverHeadBack) {
    const auto tables = Unchecked({});
    std::vector<Section> middle;
    for (int i = 0; i < 8; ++i) {
        middle.push_back(Make(TYPE::CORNER, 5));
        middle.push_back(Make(TYPE::DEFAULT, 2));
    }
    const auto sections = Track(middle);
    std::set<core::DIRECTION> sideways;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const auto laid = Lay(sections, tables, 0.0f, TrackGenerator::NO_BOOSTER, seed);
        // The first corner must leave the forward heading and the next one return to it, so the
        // expectation flips at each corner.
        bool expectSide = true;
        for (size_t i = 1; i < laid.plan.tiles.size(); ++i) {
            const PlannedTile& tile = laid.plan.tiles[i];
            EXPECT_GE(tile.position.z, laid.plan.tiles[i - 1].position.z);
            if (!tile.corner) continue;
            EXPECT_EQ(tile.ground.direction != core::DIRECTION::FORWARD, expectSide)
                << "seed " << seed << " tile " << i;
            if (expectSide) sideways.insert(tile.ground.direction);
            expectSide = !expectSide;
        }
    }
    EXPECT_EQ(sideways, (std::set<core::DIRECTION>{core::DIRECTION::LEFT, core::DIRECTION::RIGHT}));
}

TEST(TrackGenerator, ObstacleRunStartsTwoTilesBeforeCentreAndIsCutAtTheSectionEnd) {
    // The two numbers after a pattern bound the section lengths it is laid on, so each of the
    // three straight sections matches exactly one row.
    const auto tables = Unchecked({
        {{1, 2, 3, 4}, 10, 10, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 5, 5, 0},
        {{0, 5, 0, 6}, 8, 8, 0},
    });
    const auto laid =
        Lay(Track({Make(TYPE::DEFAULT, 10), Make(TYPE::DEFAULT, 5), Make(TYPE::DEFAULT, 8)}), tables, 0.0f);
    // Ten tiles less a run of four, halved, gives 3; two tiles earlier is 1, so the walls take
    // tiles 1 to 4.
    EXPECT_EQ(Walls(laid.plan, 1), (std::vector<int32_t>{0, 1, 2, 3, 4, 0, 0, 0, 0, 0}));
    // The eight-entry run would start before the section, so it is held at tile 0 and entries 6 to
    // 8 fall off the end.
    EXPECT_EQ(Walls(laid.plan, 2), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Walls(laid.plan, 3), (std::vector<int32_t>{0, 5, 0, 6, 0, 0, 0, 0}));
}

TEST(TrackGenerator, OneTileSectionsLayTheirFirstEntryAndSkipAnEmptyPattern) {
    const auto first = Unchecked({{{4, 7}, 1, 1, 0}});
    EXPECT_EQ(Walls(Lay(Track({Make(TYPE::DEFAULT, 1)}), first, 1.0f).plan, 1), (std::vector<int32_t>{4}));
    const auto zero = Unchecked({{{0, 7}, 1, 1, 0}});
    const auto bare = Lay(Track({Make(TYPE::DEFAULT, 1)}), zero, 1.0f);
    EXPECT_EQ(Walls(bare.plan, 1), (std::vector<int32_t>{0}));
    // Tile 4 is the lone middle tile. The jewel probability is 1, so the missing jewel comes from
    // the section's length and not from a draw.
    EXPECT_FALSE(bare.plan.tiles[4].money) << "one-tile sections carry no jewel";
    // Loading refuses such a table; the generator still must not read past the empty pattern.
    const auto empty = Unchecked({{{}, 1, 1, 0}});
    EXPECT_EQ(Walls(Lay(Track({Make(TYPE::DEFAULT, 1)}), empty, 1.0f).plan, 1), (std::vector<int32_t>{0}));
}

TEST(TrackGenerator, BoosterTakesTheFirstTileOfTheChosenRun) {
    const auto tables = Unchecked({{{1, 1}, 2, 9, 0}, {{2}, 1, 1, 0}});
    const auto sections = Track({Make(TYPE::DEFAULT, 6), Make(TYPE::DEFAULT, 1), Make(TYPE::CORNER, 5),
                                 Make(TYPE::DEFAULT, 6), Make(TYPE::DEFAULT, 6)});
    // Target 2 means the second counted run. Section 1 is the first, section 2 has one tile and
    // section 3 is a corner, so the booster goes to section 4, whose first tile is 4 + 6 + 1 + 5 =
    // 16.
    const auto laid = Lay(sections, tables, 0.0f, 2);
    int boosters = 0;
    for (const PlannedTile& tile : laid.plan.tiles) boosters += tile.booster ? 1 : 0;
    EXPECT_EQ(boosters, 1);
    EXPECT_EQ(Walls(laid.plan, 1), (std::vector<int32_t>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Walls(laid.plan, 2), (std::vector<int32_t>{2})) << "a one-tile run is not counted";
    EXPECT_EQ(Walls(laid.plan, 4), (std::vector<int32_t>{0, 1, 1, 0, 0, 0}))
        << "the booster pushes the run on";
    EXPECT_TRUE(laid.plan.tiles[laid.plan.sections[4].firstTile].booster);
    EXPECT_EQ(Walls(laid.plan, 5), (std::vector<int32_t>{1, 1, 0, 0, 0, 0}));

    // Three runs are counted in this track, so targets 4 and 100 are never reached.
    for (const int32_t target : {TrackGenerator::NO_BOOSTER, 4, 100}) {
        for (const PlannedTile& tile : Lay(sections, tables, 0.0f, target).plan.tiles)
            EXPECT_FALSE(tile.booster);
    }
}

TEST(TrackGenerator, BoosterTargetDraw) {
    // Three sections or fewer leave [2, count - 2) empty: no booster, and no draw is spent on it.
    for (const size_t count : {0u, 2u, 3u}) {
        // If the call had taken a value from the random source, the value drawn after it would
        // differ from the first one after a fresh seed.
        engine::Random::Seed(4);
        EXPECT_EQ(TrackGenerator::DrawBoosterTarget(count), TrackGenerator::NO_BOOSTER);
        const float next = engine::Random::Value();
        engine::Random::Seed(4);
        EXPECT_EQ(engine::Random::Value(), next);
    }
    std::set<int32_t> seen;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(seed);
        // Seven sections give the range 2 to 4. The value 100 lies beyond the runs of so short a
        // track and leaves it without a booster.
        const int32_t target = TrackGenerator::DrawBoosterTarget(7);
        EXPECT_TRUE(target == 100 || (target >= 2 && target < 5)) << target;
        seen.insert(target);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4, 100}));
}

TEST(TrackGenerator, JewelsFillEligibleTilesAtProbabilityOneAndNoneAtZero) {
    const auto tables = Unchecked({{{1, 0}, 6, 6, 0}, {{2}, 1, 1, 0}});
    const auto sections = Track({Make(TYPE::DEFAULT, 6), Make(TYPE::DEFAULT, 1), Make(TYPE::CORNER, 5)});
    const auto full = Lay(sections, tables, 1.0f);
    std::vector<bool> money;
    for (const PlannedTile& tile : full.plan.tiles) money.push_back(tile.money);
    // start 4, straight 6 (run on tiles 0-1, jewels after), one-tile, corner 5, goal 5
    std::vector<bool> expected(4, false);
    // The pattern's second entry is 0, which keeps that tile free of a jewel although no wall
    // stands there: jewels begin after the whole run.
    for (bool m : {false, false, true, true, true, true}) expected.push_back(m);
    expected.resize(expected.size() + 1 + 5 + 5, false);
    EXPECT_EQ(money, expected);
    for (const PlannedTile& tile : full.plan.tiles) {
        if (tile.money) {
            EXPECT_TRUE(tile.moneyHeight == 0.75f || tile.moneyHeight == 2.1f);
        }
    }
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        for (const PlannedTile& tile :
             Lay(sections, tables, 0.0f, TrackGenerator::NO_BOOSTER, seed).plan.tiles)
            EXPECT_FALSE(tile.money);
    }
}

TEST(TrackGenerator, SpawnsInLayingOrder) {
    const auto tables = Unchecked({{{1, 0}, 3, 3, 0}});
    const auto laid = Lay(Track({Make(TYPE::DEFAULT, 3)}), tables, 1.0f);
    // The number after @ is the tile. A tile's ground comes before whatever stands on it, and a
    // wall before its block. Tile 5 gets nothing because the pattern's 0 covers it, and tile 6 is
    // the first one free for a jewel.
    const std::vector<std::string> expected{"Ground@0", "Ground@1",   "Ground@2",       "Ground@3",
                                            "Ground@4", "Obstacle@4", "ObstacleUnit@4", "Ground@5",
                                            "Ground@6", "Money@6",    "Ground@7",       "Ground@8",
                                            "Ground@9", "Ground@10",  "Ground@11"};
    EXPECT_EQ(laid.plan.spawns, expected);
}

TEST(TrackGenerator, GenerateGroundsReportsFiveUnitsPerTileLessTen) {
    const auto tables = Unchecked({});
    engine::Random::Seed(2);
    TrackGenerator generator(0.5f);
    RecordingTrackLayer layer;
    const auto sections = Track({Make(TYPE::DEFAULT, 7), Make(TYPE::DEFAULT, 1)});
    // Seventeen tiles give 17 * 5 - 10 = 75. The generator's own list must hold the same count,
    // and its last position must agree with the last tile the layer was given.
    EXPECT_FLOAT_EQ(generator.GenerateGrounds(sections, 3, tables, layer), (4 + 7 + 1 + 5) * 5.0f - 10.0f);
    EXPECT_EQ(generator.groundList.size(), 17u);
    EXPECT_EQ(generator.GetLastPosition(), layer.Plan().tiles.back().position);
}

}  // namespace
}  // namespace track
