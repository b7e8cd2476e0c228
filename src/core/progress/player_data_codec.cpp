/*
 * Moves the player's progress between memory and the preference store, where each field is its own
 * enciphered text entry. Loading deciphers, parses and range-checks each field separately, and
 * gathers damaged entries in a Recovery that backs them up together at the end. Saving goes the
 * other way: all four texts are enciphered first and then handed to the store in one call. Both
 * directions need the same cipher key text.
 */
#include "core/progress/player_data_codec.h"

#include <algorithm>
#include <limits>

#include "core/functions.h"
#include "core/log.h"
#include "core/text/number_text.h"

namespace core {
namespace {

constexpr std::string_view TAG = "progress";

// Reads one entry down to its plain text. Nothing means "use the default"; an error means the entry
// exists but is damaged.
engine::Result<std::optional<std::string>> ReadPlain(ProgressStore& store, std::string_view key,
                                                     std::string_view crk) {
    const auto stored = store.GetString(key);
    if (!stored) {
        // GetString finds nothing for an entry stored as a number either, so this check tells a
        // damaged entry from a missing one. Without it such an entry would pass for a first run
        // and get no backup.
        if (store.EntryOfAnotherKind(key)) return engine::Error{"the entry is a number, not enciphered text"};
        return std::optional<std::string>{};
    }
    auto plain = Functions::Decrypt(*stored, crk);
    if (!plain) return engine::Error{plain.error()};
    return std::optional<std::string>{std::move(*plain)};
}

// Carries the damaged entries of one load: their backups go out in a single commit at the end.
class Recovery {
public:
    // Holds references only, so the store and the result must outlive it.
    Recovery(ProgressStore& store, LoadedPlayerData& result) : store_(store), result_(result) {}

    void Note(std::string_view key, std::string_view problem) {
        const std::string backupKey = std::string(key) + std::string(UNREADABLE_SUFFIX);
        auto original = store_.GetString(key);
        // An entry of another kind is backed up through its text form, so its value is not lost
        // either.
        if (!original) original = store_.EntryOfAnotherKind(key);
        backups_.emplace_back(backupKey, original.value_or(""));
        result_.unreadableKeys.emplace_back(key);
        Log(LogLevel::Warning, TAG,
            "entry \"" + std::string(key) + "\" could not be read (" + std::string(problem) +
                "); kept it under \"" + backupKey + "\" and started that field from its first-run value");
    }

    void Commit() {
        if (backups_.empty()) return;
        // Only the backup keys are written; the damaged entries stay in place until the next save.
        // A failed write is logged and does not stop the load.
        const auto written = store_.SetStrings(backups_);
        if (!written) Log(LogLevel::Error, TAG, "could not keep the unreadable entries: " + written.error());
    }

private:
    ProgressStore& store_;
    LoadedPlayerData& result_;
    StoreEntries backups_;
};

// Three layers are unwrapped in turn: an error is damage, an empty optional is a missing entry,
// and only then is there text to parse. Damage and absence both give 0, but only damage is noted.
int ReadInt(ProgressStore& store, std::string_view key, std::string_view crk, int highest,
            Recovery& recovery) {
    const auto plain = ReadPlain(store, key, crk);
    if (!plain) {
        recovery.Note(key, plain.error());
        return 0;
    }
    if (!*plain) return 0;
    const auto value = ParseDecimalInt(**plain);
    if (!value) {
        recovery.Note(key, "deciphered text is not a decimal number");
        return 0;
    }
    // Both ends are allowed: with `highest` at 999999 a saved 999999 is kept, while 1000000 is
    // noted as damaged and the level starts from 0.
    if (*value < 0 || *value > highest) {
        recovery.Note(key, std::to_string(*value) + " is outside 0.." + std::to_string(highest));
        return 0;
    }
    return *value;
}

}  // namespace

LoadedPlayerData LoadPlayerData(ProgressStore& store, std::string_view crk) {
    LoadedPlayerData result;
    Recovery recovery(store, result);

    // Balances and skin numbers have no upper limit of their own, so only negative values are
    // refused for them.
    constexpr int ANY_COUNT = std::numeric_limits<int>::max();
    result.data.level = ReadInt(store, PlayerProgressKeys::key_level, crk, MAX_SAVED_LEVEL, recovery);
    result.data.money = ReadInt(store, PlayerProgressKeys::key_money, crk, ANY_COUNT, recovery);
    result.lastMoney = result.data.money;
    result.data.selected = ReadInt(store, PlayerProgressKeys::key_select, crk, ANY_COUNT, recovery);

    const auto skinsText = ReadPlain(store, PlayerProgressKeys::key_skins, crk);
    if (!skinsText) {
        // A missing entry and an empty text both skip the branches below, which leaves the
        // record's default list with skin 0.
        recovery.Note(PlayerProgressKeys::key_skins, skinsText.error());
    } else if (*skinsText && !(*skinsText)->empty()) {
        auto skins = ParseSkins(**skinsText);
        // The list is taken whole or not at all: a single negative number puts the entire entry
        // into the backup and leaves the default list.
        if (skins && std::any_of(skins->begin(), skins->end(), [](int skin) { return skin < 0; })) {
            recovery.Note(PlayerProgressKeys::key_skins, "the list holds a negative skin number");
        } else if (skins) {
            result.data.skins = std::move(*skins);
        } else {
            recovery.Note(PlayerProgressKeys::key_skins, "deciphered text is not a list of decimal numbers");
        }
    }

    // Must come after the last field is read, since a problem noted later would not be written.
    recovery.Commit();
    return result;
}

engine::Result<StoreEntries> EncipherPlayerData(const PlayerData& data, std::string_view crk) {
    // The skins text is built before anything is enciphered, as the entries are written together.
    const std::string skinsText = FormatSkins(data.skins);
    const std::pair<std::string_view, std::string> plain[] = {
        {PlayerProgressKeys::key_level, std::to_string(data.level)},
        {PlayerProgressKeys::key_money, std::to_string(data.money)},
        {PlayerProgressKeys::key_select, std::to_string(data.selected)},
        {PlayerProgressKeys::key_skins, skinsText},
    };
    StoreEntries entries;
    for (const auto& [key, text] : plain) {
        auto sealed = Functions::Encrypt(text, crk);
        // One failure gives up the whole set, so a caller never gets some of the fields without
        // the others.
        if (!sealed) return engine::Error{sealed.error()};
        entries.emplace_back(std::string(key), std::move(*sealed));
    }
    return entries;
}

engine::Result<void> SavePlayerData(ProgressStore& store, std::string_view crk, const PlayerData* data) {
    // Having no record counts as success, so callers may save before any progress is loaded.
    if (data == nullptr) return {};
    auto entries = EncipherPlayerData(*data, crk);
    if (!entries) {
        Log(LogLevel::Error, TAG, "could not encipher the progress: " + entries.error());
        return engine::Error{entries.error()};
    }
    // Reached only with the full set of entries, so a failed encipherment leaves the stored
    // progress as it was.
    auto written = store.SetStrings(*entries);
    if (!written) Log(LogLevel::Error, TAG, "could not save the progress: " + written.error());
    return written;
}

std::string FormatSkins(const std::vector<int>& skins) {
    std::string text;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(skins[i]);
    }
    return text;
}

std::optional<std::vector<int>> ParseSkins(std::string_view text) {
    std::vector<int> skins;
    std::size_t start = 0;
    // For "3,0,7" the pieces start at 0, 2 and 4; the third search finds no comma, so "7" is read
    // to the end and the list is returned. After a trailing comma `start` equals the text's
    // length, which substr allows, and the empty piece still goes through the number check.
    while (true) {
        const std::size_t comma = text.find(',', start);
        const auto piece =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const auto value = ParseDecimalInt(piece);
        if (!value) return std::nullopt;
        skins.push_back(*value);
        if (comma == std::string_view::npos) return skins;
        start = comma + 1;
    }
}

}  // namespace core
