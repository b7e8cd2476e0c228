#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/balance_report/ad_pacing.h"
#include "tools/balance_report/economy.h"
#include "tools/balance_report/level_measurement.h"

namespace tools::balance_report {

// One level over all its seeds.
struct LevelSummary {
    int level = 0;  // saved level number
    int runs = 0;
    int cleared = 0;
    int timedOut = 0;
    double meanRunSeconds = 0.0;  // over the cleared runs
    double meanJewels = 0.0;      // collected, over the cleared runs: what a clear pays
    double meanJewelsPlaced = 0.0;
    // The smallest timing slack over the seeds whose slack was measured; -1 when none was.
    double minSlackSeconds = -1.0;
    bool minSlackAtLeast = false;
    // The tightest wall of the seed with the smallest slack (index into that run's walls, -1: none).
    int tightestSeed = 0;
    int tightestWall = -1;
    LaidWall tightest;
};

// Everything measured and worked out for one assets folder.
struct MeasuredSet {
    std::string name;
    std::filesystem::path assets;
    std::vector<LevelMeasurement> runs;  // by level, then seed
    std::vector<LevelSummary> levels;
    ShopPrices prices;
    SessionTimes times;
    EconomyFigures noVideos;
    EconomyFigures withBonus;
    double zeroPayShare = 0.0;
    AdTimeline straight;
    AdTimeline failing;
    double measuredSeconds = 0.0;  // wall-clock time the runs took
};

// Levels from runs, then the session: economy and both ad timelines.
void Summarise(MeasuredSet& set, int failEvery);

}  // namespace tools::balance_report
