/*
 * Checks the path of an obstacle map from the editor to disk and back: naming the file, placing it
 * in a folder, writing it as JSON and parsing it again. The writer and the table loader are tested
 * against each other, so a change to field names or layout in one must be matched in the other.
 * Broken input is checked by its exact error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/editor/obstacle_map_file.h"
#include "track/table_loader.h"

namespace {

TEST(ObstacleMapFile, NameIsTheLocalDateAndTimeWithoutSeparators) {
    // The order is month, day, year, hour, minute, second, each padded with zeros, so the 9
    // seconds of the second date become 09.
    EXPECT_EQ(tools::ObstacleMapFileName(core::LocalDateTime{2026, 12, 25, 21, 2, 24}),
              "obs12252026210224.json");
    EXPECT_EQ(tools::ObstacleMapFileName(core::LocalDateTime{2027, 1, 5, 0, 0, 9}), "obs01052027000009.json");
}

TEST(ObstacleMapFile, OnlyPlainFileNamesAreJoinedWithTheFolder) {
    const std::filesystem::path folder = "maps";
    EXPECT_EQ(*tools::PathInFolder(folder, "obs01012026000000.json"), folder / "obs01012026000000.json");
    // The backslash name is refused as well, although a POSIX path takes a backslash as an
    // ordinary character and would see one plain file name.
    for (const char* name : {"", ".", "..", "../obs.json", "sub/obs.json", "/etc/obs.json", "..\\obs.json"}) {
        EXPECT_FALSE(tools::PathInFolder(folder, name)) << name;
    }
}

TEST(ObstacleMapFile, WrittenMapsReadBackThroughTheTableLoader) {
    // Six cells make a grid 3 wide and 2 high, stored row after row, so the first printed row is
    // 1, 0, 1.
    auto cells = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 0, 1, 1, 1, 0});
    const std::string text = tools::ObstacleMapJson(track::ObstacleMap(3, 2, cells));
    // Fields in record order, one grid row a line.
    EXPECT_LT(text.find("\"width\""), text.find("\"height\""));
    EXPECT_LT(text.find("\"height\""), text.find("\"data\""));
    EXPECT_NE(text.find("1, 0, 1,\n"), std::string::npos) << text;
    auto row = track::ParseObstacleMapRow(text, "obs.json");
    ASSERT_TRUE(row) << row.error();
    EXPECT_EQ(row->width, 3);
    EXPECT_EQ(row->height, 2);
    EXPECT_EQ(*row->data, *cells);

    // A whole table written out loads as the table again, row for row.
    track::ObstacleMapSheet sheet;
    sheet.SheetName = "ObstacleMapDB";
    // The quotes inside the name need escaping by the writer; left bare, they would end the JSON
    // string early.
    sheet.WorksheetName = "Obstacle \"maps\"";
    for (int i = 0; i < track::MAP_COUNT; ++i) sheet.dataArray.push_back({3, 2, cells});
    auto again = track::ParseObstacleMapSheet(tools::ObstacleMapSheetJson(sheet));
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->WorksheetName, sheet.WorksheetName);
    ASSERT_EQ(again->dataArray.size(), sheet.dataArray.size());
    // The pointers are dereferenced because the loaded row holds a vector of its own; only the
    // contents can match.
    EXPECT_EQ(*again->dataArray.back().data, *cells);
}

TEST(ObstacleMapFile, ABrokenMapFileIsNamedWithItsField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A fault in one field names the file and that field, while a fault in the document as a whole
    // names the file alone. The value true is refused, not read as 1.
    const std::vector<Case> cases = {
        {R"({"width": 0, "height": 0, "data": []})", "obs.json field \"width\": 0 is less than 1"},
        {R"({"width": 2, "height": 1, "data": [1]})",
         "obs.json field \"data\": has 1 cells, width x height is 2"},
        {R"({"width": 1, "height": 1, "data": [1], "depth": 2})", "obs.json field \"depth\": unknown field"},
        {R"({"width": 1, "data": [1]})", "obs.json field \"height\": missing"},
        {R"({"width": 1, "height": 1, "data": [true]})",
         "obs.json field \"data\": entry 0 must be an integer"},
        {"[1, 2]", "obs.json: the top level must be an object"},
        {"{", "obs.json: not valid JSON"},
    };
    for (const Case& test : cases) {
        auto row = track::ParseObstacleMapRow(test.text, "obs.json");
        ASSERT_FALSE(row) << test.text;
        EXPECT_EQ(row.error(), test.message);
    }
}

}  // namespace
