/*
 * Bounds how much track a stage row could lay and refuses a stage table with a row past the
 * limits. The check first reduces the two obstacle tables to their longest pattern and fullest
 * map, then combines these with each stage row in turn. Taking every draw at its largest means
 * that no random choice has to be simulated.
 */
#include "track/level_bounds.h"

#include <algorithm>
#include <string>

#include "track/section_builder.h"

namespace track {

LevelExtent WorstLevelExtent(const StageSheetData& row, size_t longestPattern, int64_t mostBlocks) {
    // A straight run is drawn from [min, max), or is exactly min when the two are equal.
    const int64_t longestSide =
        row.minsidelength == row.maxsidelength ? row.minsidelength : int64_t{row.maxsidelength} - 1;
    // The size counts the start and goal sections, which are added separately; a size below 2
    // gives 0 middle sections, not a negative number.
    const int64_t middle = std::max<int64_t>(0, int64_t{row.size} - 2);
    const int64_t pattern = std::max<int64_t>(1, static_cast<int64_t>(longestPattern));
    // A corner can outgrow the runs: if the longest run is 3 tiles, the corner's 5 set the worst
    // case.
    constexpr int64_t CORNER_LENGTH = 5;
    LevelExtent extent;
    // Each middle section is a run or a corner, and may be followed by an inserted one-tile section.
    extent.tiles = SectionBuilder::START_LENGTH + SectionBuilder::END_LENGTH +
                   middle * (std::max<int64_t>(longestSide, CORNER_LENGTH) + SectionBuilder::INSERTED_LENGTH);
    // A run has no more walls than tiles or pattern entries, and the extra 1 allows for the
    // inserted tile. For 11 sections, runs of 21 tiles and patterns of 15 walls this gives 9 * (15
    // + 1) = 144.
    extent.walls = middle * (std::min(longestSide, pattern) + 1);
    extent.blocks = extent.walls * mostBlocks;
    return extent;
}

engine::Result<void> CheckLevelExtents(const StageSheet& stageDB, const ObstacleSheet& obstacleDB,
                                       const ObstacleMapSheet& obstacleMapDB, std::string_view fileName) {
    // Starts at 1 because the fallback pattern has one wall even if the table has no rows.
    size_t longestPattern = 1;
    for (const auto& row : obstacleDB.dataArray)
        longestPattern = std::max(longestPattern, row->pattern.size());
    int64_t mostBlocks = 0;
    // Later rows are left out because the game builds its maps from the first twelve only.
    for (size_t i = 0; i < obstacleMapDB.dataArray.size() && i < 12; ++i) {
        const auto& cells = obstacleMapDB.dataArray[i].data;
        if (cells)
            mostBlocks = std::max<int64_t>(
                mostBlocks, std::count_if(cells->begin(), cells->end(), [](int32_t c) { return c != 0; }));
    }
    // Stops at the first row past a limit, testing tiles before blocks; a row exactly at a limit
    // passes. Row numbers in the errors count from 0.
    for (size_t i = 0; i < stageDB.dataArray.size(); ++i) {
        const StageSheetData& row = stageDB.dataArray[i];
        const LevelExtent extent = WorstLevelExtent(row, longestPattern, mostBlocks);
        const std::string where = std::string(fileName) + " row " + std::to_string(i) + " field ";
        const std::string stage = "size " + std::to_string(row.size) + " with sides up to maxsidelength " +
                                  std::to_string(row.maxsidelength);
        if (extent.tiles > MAX_LEVEL_TILES)
            return engine::Error{where + "\"maxsidelength\": " + stage + " can lay " +
                                 std::to_string(extent.tiles) + " tiles, more than the " +
                                 std::to_string(MAX_LEVEL_TILES) + " a level may have"};
        if (extent.blocks > MAX_LEVEL_BLOCKS)
            return engine::Error{where + "\"size\": " + stage + " can lay " + std::to_string(extent.walls) +
                                 " walls of up to " + std::to_string(mostBlocks) +
                                 " blocks (ObstacleMapDB.json), " + std::to_string(extent.blocks) +
                                 " blocks, more than the " + std::to_string(MAX_LEVEL_BLOCKS) +
                                 " a level may have"};
    }
    return {};
}

}  // namespace track
