#include <gtest/gtest.h>

#include "asset_text.h"
#include "core/config/common_value.h"

namespace {

TEST(CommonValue, LooksUpTheFirstExactKeyAndReadsMissingKeysAsZero) {
    const auto table = CommonValue::Parse(R"({"SheetName": "s", "WorksheetName": "w", "dataArray": [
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
    const auto table = CommonValue::Parse(R"({"SheetName": "s"})", "t.json");
    ASSERT_TRUE(table.ok());
    EXPECT_TRUE(table->dataArray.empty());
    EXPECT_EQ(table->GetCommonValue("defaultSpeed"), 0.0f);
}

TEST(CommonValue, ABrokenTableNamesTheFileTheRowAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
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
        const auto table = CommonValue::Parse(c.text, "CommonValueDB.json");
        ASSERT_FALSE(table.ok());
        EXPECT_EQ(table.error(), c.message);
    }
    const auto truncated = CommonValue::Parse(R"({"dataArray": [{"key": "a", )", "CommonValueDB.json");
    ASSERT_FALSE(truncated.ok());
    EXPECT_EQ(truncated.error().rfind("CommonValueDB.json: column 29, field \"dataArray\"[0].\"key\": not valid JSON", 0),
              0u)
        << truncated.error();
}

TEST(CommonValue, TheShippedTableHasEveryKeyTheGameReads) {
    const auto text = ReadShippedAsset("data/CommonValueDB.json");
    ASSERT_TRUE(text.has_value());
    const auto table = CommonValue::Parse(*text, "CommonValueDB.json");
    ASSERT_TRUE(table.ok()) << table.error();
    for (const char* key : {"defaultSpeed", "maxSpeed", "accAmount", "boostSpeed", "boostTime", "jewelProp",
                            "groundInsertProp", "skinPrice1", "skinPrice2", "adRewardAmount"}) {
        EXPECT_GT(table->GetCommonValue(key), 0.0f) << key;
    }
    // The runner cruises below its pass ceiling and boosts above it.
    EXPECT_LT(table->GetCommonValue("defaultSpeed"), table->GetCommonValue("maxSpeed"));
    EXPECT_GT(table->GetCommonValue("boostSpeed"), table->GetCommonValue("maxSpeed"));
    EXPECT_LE(table->GetCommonValue("jewelProp"), 1.0f);
    EXPECT_LE(table->GetCommonValue("groundInsertProp"), 1.0f);
}

}  // namespace
