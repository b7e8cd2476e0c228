#include "track/level_tables.h"

#include <algorithm>
#include <cassert>

namespace track {

Stage StageForLevel(const StageSheet& stageDB, int32_t level) {
    assert(!stageDB.dataArray.empty() && "StageDB is checked for rows when it is loaded");
    // Size 0 is refused by the stage builder, so a missing table builds no track rather than crashing.
    if (stageDB.dataArray.empty()) return Stage{};
    const auto last = static_cast<int32_t>(stageDB.dataArray.size()) - 1;
    const StageSheetData& row = stageDB.dataArray[static_cast<size_t>(std::clamp(level, 0, last))];
    return Stage(row.level, row.size, row.corner, row.minsidelength, row.maxsidelength);
}

}  // namespace track
