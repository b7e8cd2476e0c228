#include "app/startup_checks.h"

#include "core/config/common_value.h"
#include "engine/platform/assets.h"
#include "track/table_loader.h"

namespace app {

engine::Result<void> CheckDataTables(const std::filesystem::path& assetsFolder) {
    const engine::DirectoryAssetSource assets(assetsFolder);
    auto commonValues = assets.LoadData("CommonValueDB");
    if (!commonValues) return engine::Error{commonValues.error()};
    auto parsed = core::CommonValue::Parse(*commonValues, "CommonValueDB.json");
    if (!parsed) return engine::Error{parsed.error()};
    if (auto playable = parsed->CheckPlayable("CommonValueDB.json"); !playable) return playable;
    if (auto tables = track::LoadLevelTables(assetsFolder); !tables) {
        return engine::Error{tables.error()};
    }
    return {};
}

}  // namespace app
