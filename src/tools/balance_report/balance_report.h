#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tools::balance_report {

struct BalanceReportOptions {
    int first = 0;  // saved level numbers, both ends included
    int last = 0;
    int seeds = 3;  // seeds 1..seeds for every level
    std::filesystem::path outDir = "balance-report";
    std::filesystem::path assets;
    // How the page names the first set; the assets folder's name when empty.
    std::string assetsName;
    std::optional<std::filesystem::path> compareAssets;
    int failEvery = 4;  // the second ad timeline fails every this many attempts
    int jobs = 4;
    // The game itself, started once for every run.
    std::filesystem::path executable;
};

// Plays every level of the range with every seed (bot, then its touches replayed late), works out
// the economy and the ad pacing, and writes report.html and levels.csv into outDir. Progress goes to
// `progress`, the closing summary to `out`. Returns the exit code: 0, or 1 when a game could not be
// run or the tables cannot be read (the message says which).
int RunBalanceReport(const BalanceReportOptions& options, std::ostream& out, std::ostream& progress);

}  // namespace tools::balance_report
