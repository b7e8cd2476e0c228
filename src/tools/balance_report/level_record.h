#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace tools::balance_report {

// One wall as the game laid it.
struct LaidWall {
    int32_t tile = 0;
    int32_t map = 0;  // 1-based map number of ObstacleMapDB
    int32_t patternRow =
        -1;  // 0-based row of ObstacleDB; -1 for the one-wall fallback of a section no row fits
    int32_t section = 0;
    float x = 0.0f;  // world position of the wall's base
    float y = 0.0f;
    float z = 0.0f;
};

enum class RunOutcome { Cleared, Failed, Unfinished };

std::string_view OutcomeName(RunOutcome outcome);

// What one run of one level came to: the track as laid, then the run as played. Times are game
// seconds since the program started.
struct LevelRecord {
    int32_t level = 0;
    int32_t tiles = 0;
    std::vector<LaidWall> walls;
    int jewelsPlaced = 0;
    bool boosterPlaced = false;

    RunOutcome outcome = RunOutcome::Unfinished;
    double levelLoadedAt = -1.0;  // the track was laid
    double startedAt = -1.0;      // the first touch
    double endedAt = -1.0;        // the goal or the fatal hit
    int jewels = 0;
    bool boosterTaken = false;
    int passes = 0;
    float topSpeed = 0.0f;  // world units per physics step
    float progressLength = 0.0f;
    int fatalWall = -1;  // index into walls of the wall that ended a failed run; -1 when unknown or none

    double RunSeconds() const { return startedAt >= 0.0 && endedAt >= startedAt ? endedAt - startedAt : 0.0; }
};

std::string WriteLevelRecord(const LevelRecord& record);
engine::Result<LevelRecord> ParseLevelRecord(std::string_view text, std::string_view sourceName);
engine::Result<LevelRecord> LoadLevelRecord(const std::filesystem::path& file);

}  // namespace tools::balance_report
