/*
 * Loads the common values, then the level tables, and passes on the error of the first load that
 * fails; the loaded tables are dropped, since only the verdict is wanted.
 */
#include "app/startup_checks.h"

#include "core/config/common_value.h"
#include "engine/platform/assets.h"
#include "track/table_loader.h"

namespace app {

engine::Result<void> CheckDataTables(const std::filesystem::path& assetsFolder) {
    const engine::DirectoryAssetSource assets(assetsFolder);
    if (auto commonValues = core::CommonValue::LoadPlayable(assets); !commonValues)
        return engine::Error{commonValues.error()};
    if (auto tables = track::LoadLevelTables(assetsFolder); !tables) {
        return engine::Error{tables.error()};
    }
    return {};
}

}  // namespace app
