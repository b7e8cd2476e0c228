/*
 * Checks DirectoryAssetSource against small asset trees written to a temporary folder, one per
 * test. The tests cover loads by name, the text of load errors, and names refused before they can
 * point outside the folder.
 */
#include <gtest/gtest.h>

#include "engine/platform/assets.h"
#include "platform_test_support.h"

using engine::DirectoryAssetSource;

TEST(Assets, DataAndTextAssetsLoadByName) {
    test_support::TempFolder folder;
    test_support::WriteFile(folder / "data/StageDB.json", R"([{"level": 0}])");
    test_support::WriteFile(folder / "config.json.android", R"({"AppVersion": "1.2.3"})");
    DirectoryAssetSource assets(folder.Path());

    // A data name carries neither folder nor extension: "StageDB" is read from data/StageDB.json,
    // while LoadText takes the file name as it stands below the root.
    auto table = assets.LoadDataJson("StageDB");
    ASSERT_TRUE(table.ok()) << table.error();
    EXPECT_EQ((*table)[0]["level"], 0);
    auto text = assets.LoadText("config.json.android");
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(*text, R"({"AppVersion": "1.2.3"})");
    EXPECT_TRUE(assets.HasText("config.json.android"));
    EXPECT_FALSE(assets.HasText("config.json.ios"));
}

TEST(Assets, MissingAndBrokenAssetsNameTheFile) {
    test_support::TempFolder folder;
    test_support::WriteFile(folder / "data/ObstacleDB.json", "[{\"a\": 1},\n {\"b\": }]");
    DirectoryAssetSource assets(folder.Path());

    auto missing = assets.LoadData("CommonValueDB");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("data asset \"CommonValueDB\" not found"), std::string::npos)
        << missing.error();
    EXPECT_NE(missing.error().find("CommonValueDB.json"), std::string::npos);

    auto broken = assets.LoadDataJson("ObstacleDB");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("data/ObstacleDB.json"), std::string::npos) << broken.error();
    EXPECT_NE(broken.error().find("line 2"), std::string::npos) << broken.error();
}

TEST(Assets, NamesThatEscapeTheFolderAreRefused) {
    test_support::TempFolder folder;
    test_support::WriteFile(folder / "inside/secret.txt", "outside");
    DirectoryAssetSource assets(folder / "inside/assets");
    // Refused are empty names, absolute paths, empty, "." or ".." parts, backslashes and control
    // characters. "a/../../secret.txt" shows that a leading folder does not help.
    for (const char* name : {"", "/etc/passwd", "../secret.txt", "a/../../secret.txt", "..", "a//b", "./x",
                             "a\\b", "bad\nname"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::CheckAssetName(name).ok());
        EXPECT_FALSE(assets.LoadText(name).ok());
        EXPECT_FALSE(assets.LoadData(name).ok());
    }
    // Two dots inside a longer part are ordinary characters; only a part that is exactly ".." is
    // refused.
    for (const char* name : {"config.json.android", "fonts/title.ttf", "a..b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine::CheckAssetName(name).ok());
    }
}
