/*
 * Checks how the level tables are parsed from JSON and how a level finds its stage row. A parser
 * returns either a sheet or an error text naming the file and, where they apply, the row and
 * field; the parameterised suite compares that text in full, so rewording a message means changing
 * it here too. Small helpers build sound input with chosen parts altered. The last tests read real
 * folders: the shipped one, and one that does not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "track/table_loader.h"

namespace track {
namespace {

const std::filesystem::path ASSETS = VELLOWAY_SOURCE_ASSETS;

// Returns a map sheet of `count` rows: `first`, then 1x1 maps. The first row is written in any
// case, so count must be at least 1; Maps(12) is `first` plus eleven fillers.
std::string Maps(int count,
                 const std::string& first = R"({"width": 3, "height": 2, "data": [1,0,1,1,1,1]})") {
    std::string rows = first;
    for (int i = 1; i < count; ++i) rows += R"(, {"width": 1, "height": 1, "data": [1]})";
    return R"({"dataArray": [)" + rows + "]}";
}

TEST(LevelTables, StageRowOfLevelIsClampedToTheTable) {
    auto sheet = ParseStageSheet(R"({"SheetName": "StageDB", "dataArray": [
        {"level": 0, "size": 3, "corner": 0, "minsidelength": 5, "maxsidelength": 6},
        {"level": 1, "size": 6, "corner": 2, "minsidelength": 7, "maxsidelength": 9}]})");
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    EXPECT_EQ(sheet->SheetName, "StageDB");
    EXPECT_EQ(StageForLevel(*sheet, 0), Stage(0, 3, 0, 5, 6));
    // A level below the table reads its first row and one past the end its last, so 2 and 5000
    // both give the stage of level 1, with 1 as its level.
    EXPECT_EQ(StageForLevel(*sheet, -4), Stage(0, 3, 0, 5, 6));
    EXPECT_EQ(StageForLevel(*sheet, 1), Stage(1, 6, 2, 7, 9));
    EXPECT_EQ(StageForLevel(*sheet, 2), Stage(1, 6, 2, 7, 9));
    EXPECT_EQ(StageForLevel(*sheet, 5000), Stage(1, 6, 2, 7, 9));
}

TEST(LevelTables, MissingDataArrayReadsAsEmptyTable) {
    auto obstacles = ParseObstacleSheet(R"({"SheetName": "ObstacleDB"})");
    ASSERT_TRUE(obstacles.ok()) << obstacles.error();
    EXPECT_TRUE(obstacles->dataArray.empty());
    // ...which StageDB may not be.
    auto stages = ParseStageSheet("{}");
    ASSERT_FALSE(stages.ok());
    // No row is named, because the fault lies in the table as a whole.
    EXPECT_EQ(stages.error(), R"(StageDB.json: field "dataArray" needs at least one row)");
}

// One faulty input and the exact error expected for it. `table` is "stage", "obstacle" or "map"
// and selects the parser.
struct BrokenCase {
    const char* table;
    std::string json;
    std::string message;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BrokenCase;
// without it a failure would print the struct as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.message;
}

class BrokenTable : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTable, IsReportedWithFileRowAndField) {
    const BrokenCase& c = GetParam();
    const std::string table = c.table;
    // A table name that matches no parser leaves this empty and fails the comparison, since no
    // case expects an empty message.
    std::string error;
    if (table == "stage") error = ParseStageSheet(c.json).error();
    if (table == "obstacle") error = ParseObstacleSheet(c.json).error();
    if (table == "map") error = ParseObstacleMapSheet(c.json).error();
    EXPECT_EQ(error, c.message);
}

// StageDB with these rows.
std::string Stages(const std::vector<nlohmann::ordered_json>& rows) {
    // The inner pair starts with a string, so the library reads the braces as an object with one
    // key and not as an array.
    return nlohmann::ordered_json{{"dataArray", rows}}.dump();
}

// A sound stage row (four tiles, no corner, sides of 5 to 6) with `change` merged over it; a null
// in `change` takes the field out.
nlohmann::ordered_json StageRow(const nlohmann::ordered_json& change) {
    // ordered_json keeps the fields in the order written here.
    nlohmann::ordered_json row = {
        {"level", 0}, {"size", 4}, {"corner", 0}, {"minsidelength", 5}, {"maxsidelength", 6}};
    // A key the row lacks is added, which is how a case gets an unknown field such as "corners".
    row.merge_patch(change);
    return row;
}

// Rows count from 0: in the first case row 0 has a sound size of 3, so the error names row 1. Size
// 4 allows 4 - 2 = 2 corners, so 3 is refused. A minimum side of 7 against a maximum of 6 is
// charged to the maximum. With "corner" replaced by "corners", the unknown field is reported and
// not the missing one. 99999999999 is a sound JSON integer but exceeds 2147483647. The empty
// pattern is refused because its lengths, 0 to 3, include 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenTable,
    testing::Values(
        BrokenCase{"stage", Stages({StageRow({{"size", 3}}), StageRow({{"level", 1}, {"size", 1}})}),
                   R"(StageDB.json row 1 field "size": 1 is less than 2 (start and goal))"},
        BrokenCase{"stage", Stages({StageRow({{"corner", 3}})}),
                   R"(StageDB.json row 0 field "corner": 3 is more than size - 2 = 2)"},
        BrokenCase{"stage", Stages({StageRow({{"minsidelength", 7}})}),
                   R"(StageDB.json row 0 field "maxsidelength": 6 is less than minsidelength 7)"},
        BrokenCase{"stage", Stages({StageRow({{"minsidelength", 0}})}),
                   R"(StageDB.json row 0 field "minsidelength": 0 is less than 1)"},
        BrokenCase{"stage", Stages({StageRow({{"maxsidelength", nullptr}})}),
                   R"(StageDB.json row 0 field "maxsidelength": missing)"},
        BrokenCase{"stage", Stages({StageRow({{"size", 4.5}})}),
                   R"(StageDB.json row 0 field "size": must be an integer)"},
        BrokenCase{"stage", Stages({StageRow({{"corner", nullptr}, {"corners", 0}})}),
                   R"(StageDB.json row 0 field "corners": unknown field)"},
        BrokenCase{"stage", Stages({StageRow({{"size", 99999999999}})}),
                   R"(StageDB.json row 0 field "size": does not fit a 32-bit integer)"},
        BrokenCase{"stage", R"({"dataArray": [)",
                   "StageDB.json: column 16, field \"dataArray\": not valid JSON: syntax error while parsing "
                   "value - "
                   "unexpected end of input; expected '[', '{', or a literal"},
        BrokenCase{"obstacle",
                   R"({"dataArray": [{"pattern": [1, 13], "minlength": 2, "maxlength": 5, "minlevel": 0}]})",
                   R"(ObstacleDB.json row 0 field "pattern": entry 1 is 13, map numbers run from 0 to 12)"},
        BrokenCase{"obstacle",
                   R"({"dataArray": [{"pattern": [1, "2"], "minlength": 2, "maxlength": 5, "minlevel": 0}]})",
                   R"(ObstacleDB.json row 0 field "pattern": entry 1 must be an integer)"},
        BrokenCase{
            "obstacle",
            R"({"dataArray": [{"pattern": [1], "minlength": 1, "maxlength": 1, "minlevel": 0},
                                     {"pattern": [], "minlength": 0, "maxlength": 3, "minlevel": 4}]})",
            R"(ObstacleDB.json row 1 field "pattern": is empty but the row can be chosen for a one-tile section)"},
        BrokenCase{
            "obstacle", R"({"dataArray": [{"pattern": [1], "minlength": 6, "maxlength": 5, "minlevel": 0}]})",
            R"(ObstacleDB.json row 0 field "maxlength": 5 is less than minlength 6, so the row can never be chosen)"},
        BrokenCase{"map", Maps(11),
                   R"(ObstacleMapDB.json: field "dataArray" has 11 rows, the game needs 12 maps)"},
        BrokenCase{"map", Maps(12, R"({"width": 3, "height": 2, "data": [1,0,1,1,1]})"),
                   R"(ObstacleMapDB.json row 0 field "data": has 5 cells, width x height is 6)"},
        BrokenCase{"map", Maps(12, R"({"width": 0, "height": 2, "data": []})"),
                   R"(ObstacleMapDB.json row 0 field "width": 0 is less than 1)"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        // gtest needs unique names of letters, digits and underscores. The index separates cases
        // of the same table, so the first is stage0.
        return info.param.table + std::to_string(info.index);
    });

TEST(LevelTables, ShippedTablesLoad) {
    auto tables = LoadLevelTables(ASSETS);
    ASSERT_TRUE(tables.ok()) << tables.error();
    // Lower bounds, so rows can be added to the shipped tables without touching this test.
    EXPECT_GE(tables->stageDB.dataArray.size(), 40u);
    EXPECT_GE(tables->obstacleMapDB.dataArray.size(), 12u);
}

TEST(LevelTables, MissingFileNamesTheAsset) {
    auto tables = LoadLevelTables(ASSETS / "no-such-folder");
    ASSERT_FALSE(tables.ok());
    // rfind from position 0 can match only at the very start, which makes this a prefix test; the
    // rest of the message is left open. No table exists in that folder, and StageDB is the one
    // named.
    EXPECT_EQ(tables.error().rfind("StageDB.json: cannot be read from ", 0), 0u) << tables.error();
}

}  // namespace
}  // namespace track
