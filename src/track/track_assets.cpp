/*
 * Fetches the level tables' text through the loadDataAsset service and hands it to the table
 * parsers. The stage sheet and the full set are parsed anew on each call, while the obstacle
 * tables are kept in ObstacleTable after the first successful load. Each step returns its error at
 * once, so callers get either complete tables or one message.
 */
#include "track/track_assets.h"

#include <string>

#include "core/platform/core_services.h"
#include "track/level_bounds.h"

namespace track {
namespace {

engine::Result<std::string> AssetText(std::string_view name) {
    // The service is a callable that may be unset, so it is tested before the call. Its own errors
    // get the file name put in front.
    const auto& load = core::Services().loadDataAsset;
    if (!load) return engine::Error{std::string(name) + ".json: no data assets to read from"};
    auto text = load(name);
    if (!text) return engine::Error{std::string(name) + ".json: " + text.error()};
    return std::move(*text);
}

}  // namespace

engine::Result<StageSheet> LoadStageDBFromAssets() {
    auto text = AssetText(STAGE_DB);
    if (!text) return engine::Error{text.error()};
    return ParseStageSheet(*text);
}

engine::Result<LevelTables> LoadLevelTablesFromAssets() {
    auto stageDB = LoadStageDBFromAssets();
    if (!stageDB) return engine::Error{stageDB.error()};
    auto mapText = AssetText(OBSTACLE_MAP_DB);
    if (!mapText) return engine::Error{mapText.error()};
    auto obstacleMapDB = ParseObstacleMapSheet(*mapText);
    if (!obstacleMapDB) return engine::Error{obstacleMapDB.error()};
    auto obstacleText = AssetText(OBSTACLE_DB);
    if (!obstacleText) return engine::Error{obstacleText.error()};
    auto obstacleDB = ParseObstacleSheet(*obstacleText);
    if (!obstacleDB) return engine::Error{obstacleDB.error()};
    if (auto bounded = CheckLevelExtents(*stageDB, *obstacleDB, *obstacleMapDB); !bounded)
        return engine::Error{bounded.error()};
    LevelTables tables;
    tables.stageDB = std::move(*stageDB);
    tables.obstacleMapDB = std::move(*obstacleMapDB);
    tables.obstacleDB = std::move(*obstacleDB);
    return tables;
}

// A failed read or parse returns before Initialise, so the next call starts over. The pointer
// refers to ObstacleTable's own data, which the caller must not delete.
engine::Result<const ObstacleTableData*> LoadedObstacleTable() {
    if (!ObstacleTable::IsInitialised()) {
        auto mapText = AssetText(OBSTACLE_MAP_DB);
        if (!mapText) return engine::Error{mapText.error()};
        auto obstacleMapDB = ParseObstacleMapSheet(*mapText);
        if (!obstacleMapDB) return engine::Error{obstacleMapDB.error()};
        auto obstacleText = AssetText(OBSTACLE_DB);
        if (!obstacleText) return engine::Error{obstacleText.error()};
        auto obstacleDB = ParseObstacleSheet(*obstacleText);
        if (!obstacleDB) return engine::Error{obstacleDB.error()};
        auto filled = ObstacleTable::Initialise(std::move(*obstacleMapDB), std::move(*obstacleDB));
        if (!filled) return engine::Error{filled.error()};
    }
    return &ObstacleTable::Data();
}

}  // namespace track
