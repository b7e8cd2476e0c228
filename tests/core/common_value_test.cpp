/*
 * Exercises core::CommonValue in its two stages. Parse turns JSON into rows and refuses malformed
 * input, and CheckPlayable then judges whether the rows hold what the game needs, so a table can
 * parse well and still be refused. GetCommonValue reads a missing key as zero, which is why
 * absence has to be reported by the second stage. The tables are written inline or made from the
 * shipped one by ShippedWith, which changes a single row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "asset_text.h"
#include "core/config/common_value.h"

namespace {

TEST(CommonValue, LooksUpTheFirstExactKeyAndReadsMissingKeysAsZero) {
    // maxSpeed appears twice, and the first row wins: 0.27, not 9. Case counts, so "MaxSpeed"
    // finds nothing and reads as 0.
    const auto table = core::CommonValue::Parse(R"({"SheetName": "s", "WorksheetName": "w", "dataArray": [
        {"key": "maxSpeed", "val": 0.27}, {"key": "speed", "val": 2}, {"key": "maxSpeed", "val": 9}]})",
                                                "t.json");
    ASSERT_TRUE(table.ok()) << table.error();
    EXPECT_FLOAT_EQ(table->GetCommonValue("maxSpeed"), 0.27f);
    EXPECT_FLOAT_EQ(table->GetCommonValue("speed"), 2.0f);
    EXPECT_EQ(table->GetCommonValue("MaxSpeed"), 0.0f);
    EXPECT_EQ(table->GetCommonValue("absent"), 0.0f);
    EXPECT_EQ(table->SheetName, "s");
}

TEST(CommonValue, AMissingDataArrayIsAnEmptyTable) {
    // Leaving the array out is allowed, whereas a dataArray of another type is refused in the next
    // test.
    const auto table = core::CommonValue::Parse(R"({"SheetName": "s"})", "t.json");
    ASSERT_TRUE(table.ok());
    EXPECT_TRUE(table->dataArray.empty());
    EXPECT_EQ(table->GetCommonValue("defaultSpeed"), 0.0f);
}

TEST(CommonValue, ABrokenTableNamesTheFileTheRowAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages are compared whole here, so any change of wording shows up. Rows are counted from
    // 0, and the key follows in brackets only when the row has one: the third row of the second
    // case has none and is named just dataArray[2].
    const Case cases[] = {
        {R"({"dataArray": [{"key": "a", "val": 1}, {"key": "b", "val": "fast"}]})",
         R"(CommonValueDB.json: dataArray[1] ("b"), field "val": missing or not a number)"},
        {R"({"dataArray": [{"key": "a", "val": 1}, {"key": "b", "val": 1}, {"val": 1}]})",
         R"(CommonValueDB.json: dataArray[2], field "key": missing or not a non-empty text)"},
        {R"({"dataArray": [{"key": "a"}]})",
         R"(CommonValueDB.json: dataArray[0] ("a"), field "val": missing or not a number)"},
        {R"({"dataArray": [3]})", R"(CommonValueDB.json: dataArray[0]: the row is not a JSON object)"},
        {R"({"dataArray": {"key": "a"}})", R"(CommonValueDB.json: field "dataArray" is not an array)"},
        {R"({"SheetName": 4})", R"(CommonValueDB.json: field "SheetName" is not a text)"},
        {R"([1, 2])", R"(CommonValueDB.json: the top level is not a JSON object)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto table = core::CommonValue::Parse(c.text, "CommonValueDB.json");
        ASSERT_FALSE(table.ok());
        EXPECT_EQ(table.error(), c.message);
    }
    const auto truncated = core::CommonValue::Parse(R"({"dataArray": [{"key": "a", )", "CommonValueDB.json");
    ASSERT_FALSE(truncated.ok());
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the message open. The text is 28 characters long, so the error sits at column 29,
    // just past its end.
    EXPECT_EQ(truncated.error().rfind(
                  "CommonValueDB.json: column 29, field \"dataArray\"[0].\"key\": not valid JSON", 0),
              0u)
        << truncated.error();
}

TEST(CommonValue, TheShippedTableHasEveryKeyTheGameReads) {
    const auto text = ReadShippedAsset("data/CommonValueDB.json");
    ASSERT_TRUE(text.has_value());
    const auto table = core::CommonValue::Parse(*text, "CommonValueDB.json");
    ASSERT_TRUE(table.ok()) << table.error();
    for (const char* key : {"defaultSpeed", "maxSpeed", "accAmount", "boostSpeed", "boostTime", "jewelProp",
                            "groundInsertProp", "skinPrice1", "skinPrice2", "adRewardAmount"}) {
        // Being above zero also proves that the key exists, since a missing one would read as 0.
        EXPECT_GT(table->GetCommonValue(key), 0.0f) << key;
    }
    // The runner cruises below its pass ceiling and boosts above it.
    EXPECT_LT(table->GetCommonValue("defaultSpeed"), table->GetCommonValue("maxSpeed"));
    EXPECT_GT(table->GetCommonValue("boostSpeed"), table->GetCommonValue("maxSpeed"));
    EXPECT_LE(table->GetCommonValue("jewelProp"), 1.0f);
    EXPECT_LE(table->GetCommonValue("groundInsertProp"), 1.0f);
}

// The shipped table with one row's value replaced, one row dropped or one row added.
core::CommonValue ShippedWith(std::string_view key, std::optional<float> value, bool drop = false) {
    auto table = core::CommonValue::Parse(*ReadShippedAsset("data/CommonValueDB.json"), "CommonValueDB.json");
    // Rows are copied in their original order, so the indices quoted in the expected messages
    // still hold after a value is replaced.
    std::vector<core::CommonValueData> rows;
    bool found = false;
    for (const core::CommonValueData& row : table->dataArray) {
        if (row.key != key) {
            rows.push_back(row);
            continue;
        }
        found = true;
        // Without a value the row keeps its own; with drop set it is left out and the rows after
        // it move up by one.
        if (!drop) rows.push_back({row.key, value.value_or(row.val)});
    }
    // A key that the table lacks is added at the end. This is how the misspelt "defaultSpeeed"
    // comes to be row 10, after the ten shipped rows 0 to 9.
    if (!found) rows.push_back({std::string(key), value.value_or(0.0f)});
    table->dataArray = rows;
    return *table;
}

TEST(CommonValue, ATableTheGameCannotPlayWithIsRefusedNamingRowAndField) {
    struct Case {
        core::CommonValue table;
        std::string message;
    };
    // Each table but the last differs from the shipped one in a single row, so the message can
    // only be about that row. The limits differ by key: 0 is refused for defaultSpeed, whose range
    // starts above 0, but lies within the range of accAmount. adRewardAmount must be whole, so
    // 12.5 fails although it is positive. The empty table is reported by the first key found
    // missing.
    const Case cases[] = {
        {ShippedWith("defaultSpeed", 0.0f),
         R"(CommonValueDB.json: dataArray[0] ("defaultSpeed"), field "val": 0 is outside above 0 up to 1)"},
        {ShippedWith("maxSpeed", -0.2f), R"(dataArray[1] ("maxSpeed"), field "val": -0.2 is outside)"},
        {ShippedWith("accAmount", -1.0f),
         R"(dataArray[2] ("accAmount"), field "val": -1 is outside from 0 to 1)"},
        {ShippedWith("accAmount", 1e30f), R"(("accAmount"), field "val")"},
        {ShippedWith("boostTime", -3.0f), R"(("boostTime"), field "val": -3 is outside)"},
        {ShippedWith("jewelProp", 1.5f), R"(("jewelProp"), field "val": 1.5 is outside from 0 to 1)"},
        {ShippedWith("skinPrice1", -150.0f), R"(("skinPrice1"), field "val")"},
        {ShippedWith("adRewardAmount", 12.5f),
         R"(("adRewardAmount"), field "val": 12.5 is not a whole number)"},
        {ShippedWith("boostTime", std::nullopt, true),
         R"(CommonValueDB.json: field "dataArray": no row has the key "boostTime", which the game reads)"},
        {ShippedWith("defaultSpeeed", 0.2f),
         R"(dataArray[10] ("defaultSpeeed"), field "key": the game reads no such key)"},
        {core::CommonValue{}, R"(no row has the key "defaultSpeed")"},
    };
    for (const Case& c : cases) {
        // The file name only labels the message; the rows checked are those already in the table.
        const auto checked = c.table.CheckPlayable("CommonValueDB.json");
        ASSERT_FALSE(checked.ok()) << c.message;
        EXPECT_NE(checked.error().find(c.message), std::string::npos) << checked.error();
    }
    // The lower end of the accAmount range is itself allowed, and the rest of the shipped table
    // passes as well.
    EXPECT_TRUE(ShippedWith("accAmount", 0.0f).CheckPlayable("CommonValueDB.json").ok());
}

TEST(CommonValue, ANumberBeyondADoubleIsAnErrorNamingTheRow) {
    // A double ends near 1.8e308, so 1e400 must be an error and not turn into infinity. The raw
    // string keeps its line break and the eight spaces of indentation, and the expected column 41,
    // the last character of the number, counts them. Indenting this text differently changes the
    // column.
    const auto table = core::CommonValue::Parse(R"({"dataArray": [{"key": "defaultSpeed", "val": 0.2},
        {"key": "accAmount", "val": 1e400}]})",
                                                "CommonValueDB.json");
    ASSERT_FALSE(table.ok());
    EXPECT_NE(table.error().find(
                  R"(CommonValueDB.json: line 2, column 41, field "dataArray"[1]."val": value out of range)"),
              std::string::npos)
        << table.error();
}

}  // namespace
