#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress/player_data.h"
#include "core/progress/progress_store.h"
#include "engine/base/result.h"

namespace core {

// Preference keys of the four enciphered progress entries.
struct PlayerProgressKeys {
    static constexpr std::string_view key_level = "pd_level";
    static constexpr std::string_view key_money = "pd_money";
    static constexpr std::string_view key_select = "pd_select";
    static constexpr std::string_view key_skins = "pd_skins";
};

// The highest saved level (0-based) the game accepts from a save or the command line: far beyond any
// player, and far enough below the int limit that level numbers and captions never overflow.
inline constexpr int MAX_SAVED_LEVEL = 999'999;

// An entry that cannot be read is kept, untouched, under its key followed by this suffix.
inline constexpr std::string_view UNREADABLE_SUFFIX = "_unreadable";

// What loading found: the record, the balance `lastMoney` starts from, and the entries that could not
// be read (each was backed up and its field started from the first-run value).
struct LoadedPlayerData {
    PlayerData data;
    int lastMoney = 0;
    std::vector<std::string> unreadableKeys;
};

// Reads the four entries under the cipher key text `crk`. Missing entries give the first-run values.
// A damaged entry never stops loading: its text is copied to `<key>_unreadable`, the field keeps its
// first-run value, the problem is logged and the other fields load as usual. A number outside what the
// game can hold (a negative level, balance or skin, a level above kMaxSavedLevel) is damaged too.
LoadedPlayerData LoadPlayerData(ProgressStore& store, std::string_view crk);

// Writes "pd_level", "pd_money", "pd_select" and "pd_skins", in that order, in one atomic commit.
// Does nothing for a missing record. Call it whenever the level, the jewels, the owned skins or the
// selected skin change, and on pause and quit.
engine::Result<void> SavePlayerData(ProgressStore& store, std::string_view crk, const PlayerData* data);

// The four (key, enciphered text) entries of a record, in save order.
engine::Result<StoreEntries> EncipherPlayerData(const PlayerData& data, std::string_view crk);

// "3,0,7": decimal numbers joined by "," without spaces; empty text for an empty list.
std::string FormatSkins(const std::vector<int>& skins);

// The reverse of FormatSkins for non-empty text; nothing when any piece is not a decimal int.
std::optional<std::vector<int>> ParseSkins(std::string_view text);

}  // namespace core
