#pragma once

#include <memory>
#include <vector>

#include "track/obstacle_table.h"

namespace track::testing_tables {

// Twelve one-block maps; map k's only cell holds k so a test can tell them apart.
inline ObstacleMapSheet TwelveMaps() {
    ObstacleMapSheet sheet;
    for (int32_t i = 0; i < 12; ++i)
        sheet.dataArray.push_back(
            {1, 1, std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{i + 1})});
    return sheet;
}

inline ObstacleSheet Patterns(std::vector<ObstacleSheetData> rows) {
    ObstacleSheet sheet;
    for (auto& row : rows)
        sheet.dataArray.push_back(std::make_shared<const ObstacleSheetData>(std::move(row)));
    return sheet;
}

// Tables put together without the load-time checks, so tests can hand the generator what they need.
inline ObstacleTableData Unchecked(std::vector<ObstacleSheetData> rows) {
    ObstacleTableData tables;
    tables.obstacleMapDB = TwelveMaps();
    for (const auto& row : tables.obstacleMapDB.dataArray)
        tables.obstacleMaps.emplace_back(row.width, row.height, row.data);
    tables.obstacleDB = Patterns(std::move(rows));
    return tables;
}

}  // namespace track::testing_tables
