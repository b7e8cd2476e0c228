/*
 * Checks the obstacle sheets, builds wall maps from them and picks a pattern for a section. Build
 * runs the checks before it makes a table, and ObstacleTable keeps one built table for the whole
 * process. Initialise has to succeed before Data or anything that goes through it is called.
 */
#include "track/obstacle_table.h"

#include <cassert>

#include "engine/base/random.h"
#include "track/table_loader.h"

namespace track {

engine::Result<ObstacleTableData> ObstacleTableData::Build(ObstacleMapSheet obstacleMapDB,
                                                           ObstacleSheet obstacleDB) {
    // The loop below indexes the first MAP_COUNT rows without a bounds check, so it depends on
    // this validation having passed.
    if (auto checked = ValidateObstacleMapSheet(obstacleMapDB); !checked)
        return engine::Error{checked.error()};
    if (auto checked = ValidateObstacleSheet(obstacleDB); !checked) return engine::Error{checked.error()};
    ObstacleTableData data;
    data.obstacleMapDB = std::move(obstacleMapDB);
    data.obstacleDB = std::move(obstacleDB);
    data.obstacleMaps.reserve(MAP_COUNT);
    for (int32_t i = 0; i < MAP_COUNT; ++i) {
        const ObstacleMapSheetData& row = data.obstacleMapDB.dataArray[static_cast<size_t>(i)];
        data.obstacleMaps.emplace_back(row.width, row.height, row.data);
    }
    return data;
}

std::vector<ObstacleGroup> ObstacleTableData::EligibleRows(int32_t level, int32_t length) const {
    std::vector<ObstacleGroup> kept;
    for (const ObstacleGroup& row : obstacleDB.dataArray) {
        // Both length bounds are inclusive: a row from 4 to 6 fits sections of 4, 5 and 6 tiles.
        // Levels have only a lower bound, so a row stays eligible at all later levels.
        if (row->minlength <= length && length <= row->maxlength && row->minlevel <= level)
            kept.push_back(row);
    }
    return kept;
}

ObstacleGroup ObstacleTableData::GetRandomGroup(int32_t level, int32_t length) const {
    std::vector<ObstacleGroup> kept = EligibleRows(level, length);
    if (!kept.empty())
        return kept[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kept.size())))];
    auto fallback = std::make_shared<ObstacleSheetData>();
    // The upper bound is exclusive, hence the + 1. The draw starts at 1 because 0 in a pattern
    // means an empty tile.
    fallback->pattern.push_back(engine::Random::Range(1, MAP_COUNT + 1));
    return fallback;
}

std::unique_ptr<const ObstacleTableData>& ObstacleTable::Store() {
    // Being local to the function, the store is constructed on first use, whatever order other
    // static objects are initialised in.
    static std::unique_ptr<const ObstacleTableData> store;
    return store;
}

engine::Result<void> ObstacleTable::Initialise(ObstacleMapSheet obstacleMapDB, ObstacleSheet obstacleDB) {
    // Leaving a filled store alone keeps references handed out by Data valid.
    if (Store()) return {};
    auto built = ObstacleTableData::Build(std::move(obstacleMapDB), std::move(obstacleDB));
    // A failed build leaves the store empty, so a later call can try again.
    if (!built) return engine::Error{built.error()};
    Store() = std::make_unique<const ObstacleTableData>(std::move(*built));
    return {};
}

bool ObstacleTable::IsInitialised() {
    return Store() != nullptr;
}

const ObstacleTableData& ObstacleTable::Data() {
    assert(Store() && "ObstacleTable::Initialise must succeed before the first track is laid");
    return *Store();
}

}  // namespace track
