#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/result.h"

namespace tools::balance_report {

// How a run of the game as a child process ended.
struct ProcessEnd {
    int exitCode = -1;
    bool killed = false;  // it outlived its wall-clock limit and was stopped
};

// Runs `executable` with `arguments` and waits for it, stopping it after `wallLimit`. Its output
// goes to `logFile` (both streams). An error only when it cannot be started at all.
engine::Result<ProcessEnd> RunProcess(const std::filesystem::path& executable,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& logFile,
                                      std::chrono::milliseconds wallLimit);

}  // namespace tools::balance_report
