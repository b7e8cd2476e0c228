#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "tools/level_check.h"

namespace {

const std::filesystem::path ASSETS = VELLOWAY_SOURCE_ASSETS;

// Set VELLOWAY_LEVEL_REPORT=1 to see the tool's table for the shipped levels.
TEST(LevelCheck, ShippedLevelsAreSoundAndFair) {
    std::ostringstream out;
    const int code = RunLevelCheck(ASSETS, 0, 60, 1, out);
    if (std::getenv("VELLOWAY_LEVEL_REPORT") != nullptr) std::cout << out.str();
    EXPECT_EQ(code, 0) << out.str();
    EXPECT_NE(out.str().find("\n   60 "), std::string::npos) << "one row per level, 60 included";
    EXPECT_EQ(out.str().find("no pattern"), std::string::npos) << out.str();
}

}  // namespace
