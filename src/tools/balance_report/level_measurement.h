#pragma once

#include <filesystem>
#include <string>

#include "tools/balance_report/level_record.h"
#include "tools/balance_report/timing_slack.h"

namespace tools::balance_report {

// Where the games come from and where their files go.
struct MeasureSettings {
    std::filesystem::path executable;
    std::filesystem::path assets;
    // Kept: the bot's record and touches of every level and seed. Scratch folders go here too.
    std::filesystem::path runsDir;
    SlackSteps slack;
};

// A level that has not ended after this much game time counts as failed; the game is also
// stopped if it takes longer than the wall-clock limit.
inline constexpr double RUN_TIME_LIMIT_SECONDS = 240.0;
inline constexpr int RUN_WALL_LIMIT_SECONDS = 120;

// One level with one seed: the bot's run, then its touches replayed with growing delays.
struct LevelMeasurement {
    int level = 0;
    int seed = 0;
    bool played = false;  // the game ran and wrote its record; `problem` says why not
    std::string problem;
    LevelRecord bot;
    bool timedOut = false;  // the bot's run did not end within the time limit
    SlackResult slack;

    bool Cleared() const { return played && bot.outcome == RunOutcome::Cleared; }
};

LevelMeasurement MeasureLevel(const MeasureSettings& settings, int level, int seed);

// The file names under runsDir for a level and seed: the bot's record and its touches.
std::filesystem::path BotRecordFile(const MeasureSettings& settings, int level, int seed);
std::filesystem::path BotInputFile(const MeasureSettings& settings, int level, int seed);

}  // namespace tools::balance_report
