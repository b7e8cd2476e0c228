#pragma once

#include "engine/base/result.h"
#include "track/obstacle_table.h"
#include "track/table_loader.h"

namespace track {

// The level tables read through the game's data assets (core::Services().loadDataAsset), parsed and
// checked. Start-up runs this and refuses to start with its message, which names file, row and field.
engine::Result<LevelTables> LoadLevelTablesFromAssets();

// "StageDB" alone, read anew for every level.
engine::Result<StageSheet> LoadStageDBFromAssets();

// The process-wide obstacle tables, loaded from the data assets the first time they are needed and
// kept for the rest of the process.
engine::Result<const ObstacleTableData*> LoadedObstacleTable();

}  // namespace track
