#pragma once

#include <memory>
#include <vector>

#include "engine/base/result.h"
#include "track/level_tables.h"

namespace track {

// The pattern chosen for one section: a row of the table itself, or a fresh one-wall fallback row.
using ObstacleGroup = std::shared_ptr<const ObstacleSheetData>;

// The two obstacle assets and the twelve maps built from them. Maps share their cells with the rows.
class ObstacleTableData {
public:
    // Builds the maps from the first twelve map rows; later rows are ignored. Checks both sheets.
    static engine::Result<ObstacleTableData> Build(ObstacleMapSheet obstacleMapDB, ObstacleSheet obstacleDB);

    // The pattern for a section of `length` tiles at the 0-based `level`: a uniformly random row with
    // minlength <= length <= maxlength and minlevel <= level, or, when none qualifies, a new row holding
    // one random map number in 1..12 (not added to the table). Makes exactly one random draw.
    ObstacleGroup GetRandomGroup(int32_t level, int32_t length) const;

    // Rows eligible for (level, length), in table order; the level tool uses it to spot fallbacks.
    std::vector<ObstacleGroup> EligibleRows(int32_t level, int32_t length) const;

    ObstacleMapSheet obstacleMapDB;
    std::vector<ObstacleMap> obstacleMaps;
    ObstacleSheet obstacleDB;
};

// The process-wide obstacle tables: filled once, never changed afterwards.
class ObstacleTable {
public:
    ObstacleTable() = delete;

    // Fills the store the first time; later calls change nothing and report success if it is filled.
    static engine::Result<void> Initialise(ObstacleMapSheet obstacleMapDB, ObstacleSheet obstacleDB);
    static bool IsInitialised();
    // The filled store; asserts when Initialise has not succeeded yet.
    static const ObstacleTableData& Data();

    static ObstacleGroup GetRandomGroup(int32_t level, int32_t length) {
        return Data().GetRandomGroup(level, length);
    }
    static const std::vector<ObstacleMap>& obstacleMaps() { return Data().obstacleMaps; }

private:
    static std::unique_ptr<const ObstacleTableData>& Store();
};

}  // namespace track
