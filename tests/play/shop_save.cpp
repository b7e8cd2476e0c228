/*
 * Writes and reads player progress directly in a data folder's preference database, so that a test
 * can prepare a save before a run and inspect it afterwards. Both directions go through the same
 * cipher key, which has to match the game's own for either side to read the other's entries.
 */
#include "play/shop_save.h"

#include <string>

#include "build_paths.h"
#include "core/config/settings.h"
#include "core/platform/engine_preference_store.h"
#include "core/progress/player_data_codec.h"
#include "engine/platform/environment.h"
#include "engine/platform/sqlite_preference_store.h"

namespace play {
namespace {

// The key the game will decipher with: the shipped settings as this environment overrides them.
std::string CipherKey() {
    auto settings = core::LoadSettings(
        engine::SettingsSources{std::filesystem::path(VELLOWAY_SOURCE_ASSETS) / "settings.json", std::nullopt,
                                engine::SystemEnvironment()});
    return settings ? settings->crk : std::string();
}

}  // namespace

std::optional<std::string> WriteProgress(const std::filesystem::path& dataDir, const core::PlayerData& data) {
    // Creates missing parents and accepts a folder that already exists, so progress can be written
    // before the game's first run.
    std::filesystem::create_directories(dataDir);
    auto opened = engine::SqlitePreferenceStore::Open(dataDir / "preferences.db");
    // A filled optional means failure here, so callers compare the result with std::nullopt.
    if (!opened) return opened.error();
    core::EnginePreferenceStore store(**opened);
    auto saved = core::SavePlayerData(store, CipherKey(), &data);
    if (!saved) return saved.error();
    return std::nullopt;
}

core::PlayerData ReadProgress(const std::filesystem::path& dataDir) {
    auto opened = engine::SqlitePreferenceStore::Open(dataDir / "preferences.db");
    if (!opened) return core::PlayerData{};
    core::EnginePreferenceStore store(**opened);
    return core::LoadPlayerData(store, CipherKey()).data;
}

}  // namespace play
