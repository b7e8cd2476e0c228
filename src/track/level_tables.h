#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace track {

// Shared cell array of an obstacle map: the map built from a row and the row itself see the same cells.
using CellArray = std::shared_ptr<std::vector<int32_t>>;

// One level of "StageDB".
struct StageSheetData {
    int32_t level = 0;
    int32_t size = 0;
    int32_t corner = 0;
    int32_t minsidelength = 0;
    int32_t maxsidelength = 0;
};

// One obstacle pattern of "ObstacleDB": map numbers along a section, 0 for an empty tile.
struct ObstacleSheetData {
    std::vector<int32_t> pattern;
    int32_t minlength = 0;
    int32_t maxlength = 0;
    int32_t minlevel = 0;
};

// One wall drawing of "ObstacleMapDB": width x height cells, top row first, left column first.
struct ObstacleMapSheetData {
    int32_t width = 0;
    int32_t height = 0;
    CellArray data = std::make_shared<std::vector<int32_t>>();
};

// A loaded table asset. Only dataArray is read by the game; the names record where the rows came from.
template <class Row>
struct Sheet {
    std::string SheetName;
    std::string WorksheetName;
    std::vector<Row> dataArray;
};

using StageSheet = Sheet<StageSheetData>;
// Pattern rows are shared so that the pattern chosen for a section is the table's own record.
using ObstacleSheet = Sheet<std::shared_ptr<const ObstacleSheetData>>;
using ObstacleMapSheet = Sheet<ObstacleMapSheetData>;

// The stage row of one level, as handed to the stage builder.
struct Stage {
    Stage() = default;
    Stage(int32_t level, int32_t size, int32_t corner, int32_t minSideLength, int32_t maxSideLength)
        : level(level),
          size(size),
          corner(corner),
          minSideLength(minSideLength),
          maxSideLength(maxSideLength) {}

    int32_t level = 0;
    int32_t size = 0;
    int32_t corner = 0;
    int32_t minSideLength = 0;
    int32_t maxSideLength = 0;

    bool operator==(const Stage&) const = default;
};

// A wall drawing that obstacles build their blocks from. Takes the cell array without copying it.
struct ObstacleMap {
    ObstacleMap() = default;
    ObstacleMap(int32_t width, int32_t height, CellArray data)
        : width(width), height(height), data(std::move(data)) {}

    int32_t width = 0;
    int32_t height = 0;
    CellArray data = std::make_shared<std::vector<int32_t>>();
};

// The stage row for a level: levels below 0 use the first row, levels past the table the last one.
// The sheet must have at least one row (loading refuses an empty one).
Stage StageForLevel(const StageSheet& stageDB, int32_t level);

}  // namespace track
