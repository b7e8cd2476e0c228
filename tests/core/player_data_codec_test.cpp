/*
 * Covers how a player record becomes enciphered text entries and comes back. Most tests save a
 * record into a memory store, change something there, load it again, and compare the record, the
 * list of unreadable keys, the commit count and the log. Loading never fails as a whole here: a
 * bad field falls back to its first-run value and its old text is copied to a backup entry.
 * LogCapture is created after the setup saves, so its line counts cover just the step under test.
 */
#include <gtest/gtest.h>

#include "core/functions.h"
#include "core/platform/engine_preference_store.h"
#include "core/progress/ad_watch_log.h"
#include "core/progress/player_data_codec.h"
#include "engine/platform/memory_preference_store.h"
#include "log_capture.h"

namespace {

// The fixed cipher texts compared further down were made with this key, so changing it means
// renewing them as well.
constexpr const char* kKey = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";

// Unwraps the result without a check, so it suits plain texts that are known to encipher.
std::string Seal(std::string_view plain) {
    return *core::Functions::Encrypt(plain, kKey);
}

// Needs the entry to be present and readable under kKey, since both results are unwrapped
// unchecked.
std::string Plain(const core::MemoryProgressStore& store, std::string_view key) {
    return *core::Functions::Decrypt(*store.GetString(key), kKey);
}

// A missing list and an empty list are different inputs: nullopt is filled in with skin 0, while
// an empty vector is kept as given.
TEST(PlayerData, FreshRecordOwnsSkinZeroButAGivenEmptyListStaysEmpty) {
    EXPECT_EQ(core::PlayerData().skins, std::vector<int>{0});
    EXPECT_EQ(core::PlayerData(3, 10, std::nullopt, 0).skins, std::vector<int>{0});
    EXPECT_TRUE(core::PlayerData(3, 10, std::vector<int>{}, 0).skins.empty());
}

TEST(PlayerProgress, FirstRunStartsAtLevelZeroOwningAndWearingSkinZero) {
    core::MemoryProgressStore store;
    const auto loaded = core::LoadPlayerData(store, kKey);
    EXPECT_EQ(loaded.data, core::PlayerData(0, 0, std::vector<int>{0}, 0));
    EXPECT_EQ(loaded.lastMoney, 0);
    EXPECT_TRUE(loaded.unreadableKeys.empty());
    // Loading from an empty store must not write the defaults back, so the commit count stays at
    // 0.
    EXPECT_EQ(store.CommitCount(), 0);
}

TEST(PlayerProgress, SaveWritesTheFourEntriesInTheirTextFormatsInOneCommit) {
    core::MemoryProgressStore store;
    const core::PlayerData data(12, 250, std::vector<int>{0, 5, 5, 2}, 5);
    ASSERT_TRUE(core::SavePlayerData(store, kKey, &data).ok());
    EXPECT_EQ(store.CommitCount(), 1);
    EXPECT_EQ(Plain(store, "pd_level"), "12");
    EXPECT_EQ(Plain(store, "pd_money"), "250");
    EXPECT_EQ(Plain(store, "pd_select"), "5");
    EXPECT_EQ(Plain(store, "pd_skins"), "0,5,5,2");
    // Fixed known answer, so a change of cipher or format cannot pass unnoticed.
    EXPECT_EQ(*store.GetString("pd_skins"), "Gf1h7eOs42iA4FgFhZ1sCw==");

    // The entry order is checked on the enciphering step itself, because a store looked up by key
    // would not show it.
    const auto entries = core::EncipherPlayerData(data, kKey);
    ASSERT_TRUE(entries.ok());
    std::vector<std::string> order;
    for (const auto& entry : *entries) order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<std::string>{"pd_level", "pd_money", "pd_select", "pd_skins"}));
}

TEST(PlayerProgress, RoundTripsInStoredOrderWithDuplicatesAndTheHighestLevel) {
    // The cases are the default record, a list with repeated and unsorted skins, and the upper
    // limits: the highest level that may be saved and the largest 32-bit int as money.
    const core::PlayerData cases[] = {
        core::PlayerData(),
        core::PlayerData(12, 250, std::vector<int>{3, 0, 3, 3, 17}, 3),
        core::PlayerData(core::MAX_SAVED_LEVEL, 2147483647, std::vector<int>{1}, 1),
    };
    for (const auto& data : cases) {
        core::MemoryProgressStore store;
        ASSERT_TRUE(core::SavePlayerData(store, kKey, &data).ok());
        const auto loaded = core::LoadPlayerData(store, kKey);
        EXPECT_EQ(loaded.data, data);
        // After a load the last balance equals the loaded one, as no change has happened yet in
        // this run.
        EXPECT_EQ(loaded.lastMoney, data.money);
    }
}

// This is the one record shape that does not round-trip: the empty list is written, yet loading
// gives {0}, so a player always ends up owning a skin.
TEST(PlayerProgress, AnEmptiedSkinsListIsSavedAsEmptyTextAndLoadsAsSkinZero) {
    core::MemoryProgressStore store;
    const core::PlayerData data(4, 9, std::vector<int>{}, 0);
    ASSERT_TRUE(core::SavePlayerData(store, kKey, &data).ok());
    EXPECT_EQ(*store.GetString("pd_skins"), "9RJKVS0SVS3/XQ+U/k5VVw==");
    EXPECT_EQ(core::LoadPlayerData(store, kKey).data.skins, std::vector<int>{0});
}

TEST(PlayerProgress, SavingNoRecordWritesNothing) {
    core::MemoryProgressStore store;
    // A null record counts as success with nothing to do, so callers may save before a record
    // exists.
    EXPECT_TRUE(core::SavePlayerData(store, kKey, nullptr).ok());
    EXPECT_EQ(store.CommitCount(), 0);
}

TEST(PlayerProgress, AFailedCommitIsReportedAndLeavesTheOldSave) {
    core::MemoryProgressStore store;
    const core::PlayerData before(2, 20, std::nullopt, 0);
    ASSERT_TRUE(core::SavePlayerData(store, kKey, &before).ok());
    // From here on commits fail, but reads still work, which lets the load at the end show what
    // the store really holds.
    store.SetFailCommits(true);
    LogCapture log;
    const core::PlayerData after(3, 30, std::nullopt, 0);
    EXPECT_FALSE(core::SavePlayerData(store, kKey, &after).ok());
    EXPECT_EQ(log.lines.size(), 1u);
    // The new values 3 and 30 must not be visible after the failed commit; the load still gives
    // level 2 and money 20.
    EXPECT_EQ(core::LoadPlayerData(store, kKey).data, before);
}

// Each damaged entry: the game goes on with that field's first-run value, the damaged text is kept
// under a backup key, the problem is logged, and every other field still loads.
TEST(PlayerProgress, ADamagedEntrySurvivesAsABackupAndOnlyItsFieldResets) {
    struct Case {
        const char* key;
        std::string stored;
    };
    // The third case keeps 20 base64 characters, which are 15 bytes, and adds one zero byte
    // through "AA==". That makes 16 bytes again, a whole block, so the length is fine and the
    // damage shows up only when the padding is checked. The level 1000000 is refused although it
    // fits an int, because it lies above the highest level that may be saved.
    const Case cases[] = {
        {"pd_level", "%%% not base64 %%%"},
        {"pd_money", "MTIz"},                             // Base64, but not cipher blocks
        {"pd_select", Seal("7").substr(0, 20) + "AA=="},  // blocks that fail the padding check
        {"pd_money", Seal("12a")},                        // deciphers, not a number
        {"pd_level", Seal("99999999999")},                // does not fit an int
        {"pd_skins", Seal("1,,2")},                       // one piece is not a number
        {"pd_skins", "####"},
        // Numbers the game cannot hold are as damaged as text it cannot read.
        {"pd_level", Seal("-1")},
        {"pd_level", Seal("1000000")},
        {"pd_money", Seal("-40")},
        {"pd_select", Seal("-3")},
        {"pd_skins", Seal("1,-2")},
    };
    // No field here has its first-run value, so a reset is visible in whichever field it happens,
    // and an unwanted reset of a neighbour is too.
    const core::PlayerData saved(7, 80, std::vector<int>{0, 2, 4}, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        core::MemoryProgressStore store;
        ASSERT_TRUE(core::SavePlayerData(store, kKey, &saved).ok());
        // Overwrites one entry after a good save, leaving the other three readable.
        store.Put(c.key, c.stored);
        LogCapture log;

        const auto loaded = core::LoadPlayerData(store, kKey);

        core::PlayerData expected = saved;
        const std::string key = c.key;
        if (key == "pd_level") expected.level = 0;
        if (key == "pd_money") expected.money = 0;
        if (key == "pd_select") expected.selected = 0;
        if (key == "pd_skins") expected.skins = {0};
        EXPECT_EQ(loaded.data, expected);
        EXPECT_EQ(loaded.lastMoney, expected.money);
        EXPECT_EQ(loaded.unreadableKeys, std::vector<std::string>{key});
        // The backup must hold the stored text exactly as it was, not a deciphered or cleaned form
        // of it.
        EXPECT_EQ(store.GetString(key + "_unreadable"), c.stored);
        // One damaged entry gives one log line, and that line names the backup key so the old text
        // can be found.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(key + "_unreadable"), std::string::npos);
    }
}

TEST(PlayerProgress, AnEntryOfAnotherKindIsBackedUpAndLoggedNotTakenAsAbsent) {
    // The engine's store is used here because it can hold typed numbers; the adapter around it is
    // what the codec sees.
    engine::MemoryPreferenceStore platform;
    core::EnginePreferenceStore store(platform);
    const core::PlayerData saved(7, 80, std::vector<int>{0, 2}, 2);
    ASSERT_TRUE(core::SavePlayerData(store, kKey, &saved).ok());
    platform.SetInt("pd_level", 41);  // a number where enciphered text belongs
    LogCapture log;

    const auto loaded = core::LoadPlayerData(store, kKey);

    EXPECT_EQ(loaded.data.level, 0);
    EXPECT_EQ(loaded.data.money, 80);
    EXPECT_EQ(loaded.unreadableKeys, std::vector<std::string>{"pd_level"});
    // The backup entry is text, so the number 41 is kept as "41".
    EXPECT_EQ(store.GetString("pd_level_unreadable"), "41");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("is a number, not enciphered text"), std::string::npos) << log.lines[0];
}

TEST(PlayerProgress, EveryDamagedEntryIsBackedUpInOneCommitAndTheNextSaveRepairsThem) {
    core::MemoryProgressStore store;
    for (const char* key : {"pd_level", "pd_money", "pd_select", "pd_skins"}) store.Put(key, "garbage");
    LogCapture log;
    const auto loaded = core::LoadPlayerData(store, kKey);
    EXPECT_EQ(loaded.data, core::PlayerData());
    EXPECT_EQ(loaded.unreadableKeys.size(), 4u);
    // Put does not count as a commit, so the single commit comes from the load, which writes all
    // four backups together.
    EXPECT_EQ(store.CommitCount(), 1);
    EXPECT_EQ(log.lines.size(), 4u);

    ASSERT_TRUE(core::SavePlayerData(store, kKey, &loaded.data).ok());
    EXPECT_TRUE(core::LoadPlayerData(store, kKey).unreadableKeys.empty());
    // Saving again replaces the damaged entries but leaves their backups in place.
    EXPECT_EQ(store.GetString("pd_level_unreadable"), "garbage");
}

TEST(PlayerProgress, ProgressWrittenUnderAnotherKeyIsRecoveredNotFatal) {
    core::MemoryProgressStore store;
    const core::PlayerData data(5, 50, std::vector<int>{0, 1}, 1);
    ASSERT_TRUE(core::SavePlayerData(store, "another key text", &data).ok());
    LogCapture log;
    const auto loaded = core::LoadPlayerData(store, kKey);
    // Just one unreadable entry is required, as the test does not fix which fields a wrong key
    // spoils.
    EXPECT_FALSE(loaded.unreadableKeys.empty());
}

TEST(AdWatchLog, AbsentOrNoMeansFirstWatch) {
    EXPECT_TRUE(core::AdWatchLog::IsFirstWatch(std::nullopt));
    EXPECT_TRUE(core::AdWatchLog::IsFirstWatch(std::string("NO")));
    EXPECT_FALSE(core::AdWatchLog::IsFirstWatch(std::string("YES")));
    EXPECT_EQ(core::AdWatchLog::Text(std::nullopt), "NO");
}

}  // namespace
