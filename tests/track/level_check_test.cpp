/*
 * Runs the level checking tool in process and judges it by its exit code and printed report. The
 * shipped tables have to pass, while copies with one table replaced have to fail with a message
 * that names the cause. Argument parsing is tested separately, without running a check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>

#include "build_paths.h"
#include "test_paths.h"
#include "tools/level_check.h"

namespace {

namespace fs = std::filesystem;
const fs::path ASSETS = VELLOWAY_SOURCE_ASSETS;
const fs::path FIXTURES = fs::path(VELLOWAY_TEST_FIXTURES) / "track";

// Set VELLOWAY_LEVEL_REPORT=1 to see the tool's table for the shipped levels.
TEST(LevelCheck, ShippedLevelsAreSoundAndFair) {
    std::ostringstream out;
    // Checks levels 0 to 60, both included, with seed 1.
    const int code = tools::RunLevelCheck(ASSETS, 0, 60, 1, out);
    if (std::getenv("VELLOWAY_LEVEL_REPORT") != nullptr) std::cout << out.str();
    EXPECT_EQ(code, 0) << out.str();
    // The line break and padding tie the match to the start of a row, so a 60 elsewhere in the
    // report does not count.
    EXPECT_NE(out.str().find("\n   60 "), std::string::npos) << "one row per level, 60 included";
    EXPECT_EQ(out.str().find("no pattern"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("neutral passes"), std::string::npos) << "every wall asks for a change";
}

// The shipped assets with one table swapped for a broken copy.
class BrokenAssets : public testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests of this fixture that run side by side do not
        // share a folder.
        dir_ = fs::temp_directory_path() /
               (std::string("velloway-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        for (const char* name : {"StageDB.json", "ObstacleDB.json", "ObstacleMapDB.json"})
            fs::copy_file(ASSETS / "data" / name, dir_ / "data" / name);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(BrokenAssets, BrokenStageRowExitsOneNamingRowAndField) {
    // SetUp has already put the shipped table here, and copy_file would fail on an existing file
    // without the overwrite option.
    fs::copy_file(FIXTURES / "broken_stage" / "StageDB.json", dir_ / "data" / "StageDB.json",
                  fs::copy_options::overwrite_existing);
    std::ostringstream out;
    EXPECT_EQ(tools::RunLevelCheck(dir_, 0, 60, 1, out), 1);
    // The limit of 4 belongs to a size of 6: the first and last sections cannot be corners, which
    // leaves four that can.
    EXPECT_NE(out.str().find(R"(StageDB.json row 12 field "corner": 5 is more than size - 2 = 4)"),
              std::string::npos)
        << out.str();
}

TEST_F(BrokenAssets, ImpassableWallFailsWithOneAndIsFlagged) {
    fs::copy_file(FIXTURES / "unfair_map" / "ObstacleMapDB.json", dir_ / "data" / "ObstacleMapDB.json",
                  fs::copy_options::overwrite_existing);
    std::ostringstream out;
    EXPECT_EQ(tools::RunLevelCheck(dir_, 0, 2, 1, out), 1);
    // A map of 13 by 6 has 78 cells and all 78 are blocks, so there is no gap for a shape to pass.
    EXPECT_NE(out.str().find("map  1 13x6   78 blocks  !  passes none"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("[UNFAIR: 3 wall(s) no shape passes]"), std::string::npos) << out.str();
}

TEST(LevelCheck, ARangeEndingAtTheIntLimitEnds) {
    std::ostringstream out;
    // No int32_t is greater than this, so a loop that runs while level <= last would never see its
    // condition fail, and stepping past it overflows. The run has to stop after two levels.
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(tools::RunLevelCheck(ASSETS, top - 1, top, 1, out), 0) << out.str();
    EXPECT_NE(out.str().find(std::to_string(top) + " "), std::string::npos) << out.str();
}

TEST(LevelCheck, ParsesItsArguments) {
    auto defaults = tools::ParseLevelCheckArgs({});
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults->first, 0);
    EXPECT_EQ(defaults->last, -1);
    EXPECT_EQ(defaults->seed, 1u);
    auto range = tools::ParseLevelCheckArgs({"3..17", "--seed", "42"});
    ASSERT_TRUE(range.ok()) << range.error();
    EXPECT_EQ(range->first, 3);
    EXPECT_EQ(range->last, 17);
    EXPECT_EQ(range->seed, 42u);
    // A single number sets both ends of the range, and it may come after the options.
    auto single = tools::ParseLevelCheckArgs({"--seed", "0", "9"});
    ASSERT_TRUE(single.ok()) << single.error();
    EXPECT_EQ(single->first, 9);
    EXPECT_EQ(single->last, 9);
    // Refused are a reversed range, letters for numbers, a seed without a value, a negative seed,
    // a second range and a negative level.
    for (const auto& bad : std::vector<std::vector<std::string_view>>{
             {"5..2"}, {"a..b"}, {"--seed"}, {"--seed", "-1"}, {"1..2", "3..4"}, {"-1..3"}}) {
        EXPECT_FALSE(tools::ParseLevelCheckArgs(bad).ok()) << bad[0];
    }
}

}  // namespace
