#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/result.h"
#include "track/level_tables.h"

namespace track {

// What the game can build and play, with a wide margin over the shipped tables (11 sections,
// sides below 22 tiles, patterns of 15 walls, maps of at most 15 x 7 cells, 60 levels). A table
// past any of these stops start-up, --check-levels and --gather-maps, naming file, row and field.
inline constexpr size_t MAX_TABLE_BYTES = 4u << 20;      // one table file
inline constexpr size_t MAX_MAP_FILE_BYTES = 64u << 10;  // one map file of the editor
inline constexpr size_t MAX_STAGE_ROWS = 10000;
inline constexpr int32_t MAX_STAGE_SIZE = 64;    // sections of a track, start and goal included
inline constexpr int32_t MAX_SIDE_LENGTH = 128;  // tiles of a straight run
inline constexpr size_t MAX_PATTERN_ROWS = 10000;
inline constexpr size_t MAX_PATTERN_LENGTH = 64;  // walls of one pattern
inline constexpr size_t MAX_MAP_ROWS = 1000;
inline constexpr int32_t MAX_MAP_SIDE = 24;  // cells a side, as the editor draws them
// Whatever the draws, one level lays at most this many tiles and wall blocks. The shipped tables
// can lay at most 207 tiles and 10,512 blocks (144 walls of up to 73 blocks) in a level. Measured
// on the release build, a tile with what stands on it costs about 40 KiB of scene objects and a
// block about 3.6 KiB: a level at both limits builds in some 160 MiB and still plays at a few
// milliseconds a frame, where 4,000 tiles took 180 MiB and 70 ms a frame.
inline constexpr int64_t MAX_LEVEL_TILES = 1024;
inline constexpr int64_t MAX_LEVEL_BLOCKS = 32768;

// The most a stage row can lay, over every draw of the builder and the generator.
struct LevelExtent {
    int64_t tiles = 0;
    int64_t walls = 0;
    int64_t blocks = 0;
};

// `longestPattern` is the longest pattern of the obstacle table (1 at least: the fallback's),
// `mostBlocks` the most blocks any of the game's maps holds.
LevelExtent WorstLevelExtent(const StageSheetData& row, size_t longestPattern, int64_t mostBlocks);

// Every stage row against the level limits above, given the other two tables (already checked
// field by field). The error names the stage row and the field that makes it too large.
engine::Result<void> CheckLevelExtents(const StageSheet& stageDB, const ObstacleSheet& obstacleDB,
                                       const ObstacleMapSheet& obstacleMapDB,
                                       std::string_view fileName = "StageDB.json");

}  // namespace track
