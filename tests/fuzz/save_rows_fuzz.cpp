// Save rows of every kind as a store file holds them: each input line is one row, "key<TAB>kind<TAB>
// value", the value stored as an integer, a real, text or a blob by its first character (i, r, t,
// b). The store opens the file and every reader of the game reads it: progress, device options,
// the protected store.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/platform/engine_preference_store.h"
#include "core/progress/player_data_codec.h"
#include "engine/platform/protected_preference_store.h"
#include "engine/platform/sqlite_preference_store.h"
#include "fuzz_input.h"

namespace {

void Bind(sqlite3_stmt* insert, std::string_view value) {
    const std::string text(value.empty() ? value : value.substr(1));
    switch (value.empty() ? 't' : value.front()) {
        case 'i':
            sqlite3_bind_int64(insert, 3, std::strtoll(text.c_str(), nullptr, 10));
            break;
        case 'r':
            sqlite3_bind_double(insert, 3, std::strtod(text.c_str(), nullptr));
            break;
        case 'b':
            sqlite3_bind_blob(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        case 'n':
            sqlite3_bind_null(insert, 3);
            break;
        default:
            sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory where the system has a folder for it: the store syncs every commit.
    static const std::filesystem::path file =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("velloway-fuzz-rows-" + std::to_string(::getpid()) + ".db");
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", ".corrupt"})
        std::filesystem::remove(file.string() + suffix, ignored);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(
        db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (const std::string_view line : fuzz::Lines(fuzz::Text(data, size))) {
        const auto parts = fuzz::Split(line, '\t');
        if (parts.size() < 3) continue;
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, parts[0].data(), static_cast<int>(parts[0].size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, parts[1].empty() ? 0 : parts[1].front() - '0');
        Bind(insert, parts[2]);
        sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    auto opened = engine::SqlitePreferenceStore::Open(file);
    if (!opened) return 0;
    engine::SqlitePreferenceStore& store = **opened;
    core::EnginePreferenceStore progress(store);
    (void)core::LoadPlayerData(progress, "Pw4Ghu8Rk2XcbeqvLMaYtnsJF");
    for (const char* key : {"SoundBGM", "SoundEffect", "P_Count", "P_Date", "ZGFP_Ages", "ZGFP_InputtedYear"})
        (void)store.GetInt(key, 1);
    (void)store.GetFloat("P_Total");
    for (const char* key : {"Device", "LastLoginDateTime", "ZelXPMVer", "key_ad_watch_log_rewarded"})
        (void)store.GetString(key);
    auto inner = engine::SqlitePreferenceStore::Open(file);
    if (!inner) return 0;
    engine::ProtectedPreferenceStore protectedStore(std::move(*inner), "fuzz-protected-key");
    (void)protectedStore.GetInt("NoAds");
    (void)protectedStore.GetString("NoAds");
    return 0;
}
