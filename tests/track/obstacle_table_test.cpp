/*
 * Checks which obstacle rows suit a section of a given level and length, and how one of them is
 * drawn. EligibleRows filters the table; GetRandomGroup draws among the eligible rows with the
 * global generator, or makes up a one-wall row when none fits. The tests also pin down sharing:
 * drawn rows and map cells belong to the table, and the process-wide store keeps its first
 * contents.
 */
#include <gtest/gtest.h>

#include <set>

#include "build_paths.h"
#include "engine/base/random.h"
#include "track/obstacle_table.h"
#include "track/table_loader.h"
#include "track_test_tables.h"

namespace track {
namespace {

using testing_tables::Patterns;
using testing_tables::TwelveMaps;

ObstacleTableData Tables(std::vector<ObstacleSheetData> rows) {
    auto built = ObstacleTableData::Build(TwelveMaps(), Patterns(std::move(rows)));
    EXPECT_TRUE(built.ok()) << built.error();
    return std::move(*built);
}

TEST(ObstacleTable, EligibilityBoundsAreInclusive) {
    const ObstacleTableData tables = Tables({
        {{1}, 5, 5, 3},   // 0: exactly length 5, from level 3
        {{2}, 2, 4, 0},   // 1: too short for 5
        {{3}, 6, 9, 0},   // 2: too long for 5
        {{4}, 1, 8, 4},   // 3: level too low at 3
        {{5}, 5, 20, 0},  // 4: eligible
    });
    const auto kept = tables.EligibleRows(3, 5);
    ASSERT_EQ(kept.size(), 2u);
    // Compares pointers, so the kept rows are the table's own records, in table order.
    EXPECT_EQ(kept[0], tables.obstacleDB.dataArray[0]);
    EXPECT_EQ(kept[1], tables.obstacleDB.dataArray[4]);
    // At level 2 row 0 drops out and row 4 is left; at level 4 row 3 joins, giving rows 0, 3 and
    // 4.
    EXPECT_EQ(tables.EligibleRows(2, 5).size(), 1u);
    EXPECT_EQ(tables.EligibleRows(4, 5).size(), 3u);
}

TEST(ObstacleTable, DrawsEveryEligibleRowAndReturnsTheTablesOwnRecord) {
    const ObstacleTableData tables = Tables({{{1}, 1, 9, 0}, {{2}, 1, 9, 0}, {{3}, 1, 9, 0}});
    engine::Random::Seed(11);
    std::set<const ObstacleSheetData*> seen;
    // If the draw is even, the chance that one of three rows stays unseen is about 3 x (2/3)^200,
    // and the fixed seed makes the result repeatable.
    for (int i = 0; i < 200; ++i) seen.insert(tables.GetRandomGroup(0, 4).get());
    std::set<const ObstacleSheetData*> rows;
    for (const auto& row : tables.obstacleDB.dataArray) rows.insert(row.get());
    EXPECT_EQ(seen, rows);
}

TEST(ObstacleTable, NoEligibleRowGivesAFreshOneWallRow) {
    // The one row needs a length of at least 4, so a section of length 1 finds nothing eligible.
    const ObstacleTableData tables = Tables({{{1, 2, 3}, 4, 9, 0}});
    engine::Random::Seed(3);
    const ObstacleGroup first = tables.GetRandomGroup(0, 1);
    const ObstacleGroup second = tables.GetRandomGroup(0, 1);
    ASSERT_EQ(first->pattern.size(), 1u);
    EXPECT_GE(first->pattern[0], 1);
    EXPECT_LE(first->pattern[0], 12);
    EXPECT_EQ(first->minlength, 0);
    EXPECT_EQ(first->maxlength, 0);
    EXPECT_EQ(first->minlevel, 0);
    // Each call makes a new record, and the table does not grow by it.
    EXPECT_NE(first, second);
    EXPECT_EQ(tables.obstacleDB.dataArray.size(), 1u);
}

TEST(ObstacleTable, MapsShareTheirCellsWithTheAsset) {
    ObstacleMapSheet maps = TwelveMaps();
    maps.dataArray.push_back({1, 1, std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{99})});
    auto built = ObstacleTableData::Build(std::move(maps), Patterns({}));
    ASSERT_TRUE(built.ok()) << built.error();
    EXPECT_EQ(built->obstacleMaps.size(), 12u) << "rows past the twelfth are ignored";
    (*built->obstacleMaps[4].data)[0] = 42;
    // Both sides hold the cells through a shared pointer, so a write through one shows in the
    // other.
    EXPECT_EQ((*built->obstacleMapDB.dataArray[4].data)[0], 42);
}

TEST(ObstacleTable, ProcessStoreIsFilledOnce) {
    auto tables = LoadLevelTables(VELLOWAY_SOURCE_ASSETS);
    ASSERT_TRUE(tables.ok()) << tables.error();
    ASSERT_TRUE(ObstacleTable::Initialise(tables->obstacleMapDB, tables->obstacleDB).ok());
    const ObstacleTableData* filled = &ObstacleTable::Data();
    // The second call reports success but changes nothing: the address and the row count stay
    // those of the first fill.
    ASSERT_TRUE(ObstacleTable::Initialise(TwelveMaps(), Patterns({})).ok());
    EXPECT_EQ(&ObstacleTable::Data(), filled);
    EXPECT_EQ(ObstacleTable::Data().obstacleDB.dataArray.size(), tables->obstacleDB.dataArray.size());
    EXPECT_EQ(ObstacleTable::obstacleMaps().size(), 12u);
}

}  // namespace
}  // namespace track
