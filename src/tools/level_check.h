#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

// Checks the level tables and prints what the generator makes of every level.
//
// Exit codes: 0 when the tables are sound and every wall is passable; 1 when a table breaks a rule (the
// message names file, row and field) or the content has a wall no reachable shape passes. (2 is the
// game's code for a bad command line, which content never is.)

namespace tools {

struct LevelCheckOptions {
    int32_t first = 0;
    // Last level to lay; -1 means the last row of the stage table.
    int32_t last = -1;
    uint64_t seed = 1;
    // The common values the generator reads; when unset they come from data/CommonValueDB.json
    // under the assets folder, or the shipped defaults if that file is missing.
    std::optional<float> jewelProp;
    std::optional<float> groundInsertProp;
};

// Parses the arguments that follow --check-levels: an optional "FIRST..LAST" (or a single level) and an
// optional "--seed N".
engine::Result<LevelCheckOptions> ParseLevelCheckArgs(const std::vector<std::string_view>& args);

int RunLevelCheck(const std::filesystem::path& assetsDir, const LevelCheckOptions& options,
                  std::ostream& out);
int RunLevelCheck(const std::filesystem::path& assetsDir, int32_t first, int32_t last, uint64_t seed,
                  std::ostream& out);

}  // namespace tools
