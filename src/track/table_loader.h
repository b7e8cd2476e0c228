#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/result.h"
#include "track/level_tables.h"

namespace track {

// Names of the three level assets; each is the file data/<name>.json under the assets folder.
inline constexpr std::string_view STAGE_DB = "StageDB";
inline constexpr std::string_view OBSTACLE_DB = "ObstacleDB";
inline constexpr std::string_view OBSTACLE_MAP_DB = "ObstacleMapDB";

// How many obstacle maps the game uses; pattern values 1..MAP_COUNT name them.
inline constexpr int32_t MAP_COUNT = 12;

// The three level tables, checked against the rules the generator relies on.
struct LevelTables {
    StageSheet stageDB;
    ObstacleMapSheet obstacleMapDB;
    ObstacleSheet obstacleDB;
};

// Parsers of the JSON form of each asset. A failure names the file, the row (index in dataArray) and
// the field, e.g. `StageDB.json row 3 field "corner": 4 is more than size - 2 = 2`.
engine::Result<StageSheet> ParseStageSheet(std::string_view json, std::string_view fileName = "StageDB.json");
engine::Result<ObstacleSheet> ParseObstacleSheet(std::string_view json,
                                                 std::string_view fileName = "ObstacleDB.json");
engine::Result<ObstacleMapSheet> ParseObstacleMapSheet(std::string_view json,
                                                       std::string_view fileName = "ObstacleMapDB.json");

// One map row kept in a file of its own ({"width", "height", "data"}, as the obstacle-map editor
// saves it), read and checked by the same rules as a row of "ObstacleMapDB". A failure names the
// file and the field.
engine::Result<ObstacleMapSheetData> ParseObstacleMapRow(std::string_view json, std::string_view fileName);

// The rules alone, for sheets built in code. The parsers apply them too.
engine::Result<void> ValidateStageSheet(const StageSheet& sheet, std::string_view fileName = "StageDB.json");
engine::Result<void> ValidateObstacleSheet(const ObstacleSheet& sheet,
                                           std::string_view fileName = "ObstacleDB.json");
engine::Result<void> ValidateObstacleMapSheet(const ObstacleMapSheet& sheet,
                                              std::string_view fileName = "ObstacleMapDB.json");

// Reads the text of data/<assetName>.json under assetsDir.
engine::Result<std::string> ReadTableText(const std::filesystem::path& assetsDir, std::string_view assetName);

// Reads, parses and checks all three tables; the first broken one stops the load.
engine::Result<LevelTables> LoadLevelTables(const std::filesystem::path& assetsDir);

}  // namespace track
