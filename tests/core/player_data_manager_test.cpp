/*
 * Checks what the player data manager keeps between runs: the device id, the login time, the sound
 * options and the purchase totals. A test sets clocks, players or stored values in the core
 * services first, then starts the manager, then calls NextRun and starts it again to see what the
 * store gave back. The order matters, because the manager picks up those services and values while
 * it starts.
 */
#include <gtest/gtest.h>

#include "core/config/player_data_manager.h"
#include "core_fixture.h"
#include "engine/audio/headless_sound_player.h"

namespace {

// The device id is cached outside any manager object, so it is dropped before and after each test;
// otherwise one test's id would show up in the next.
class PlayerDataManagerTest : public CoreFixture {
protected:
    PlayerDataManagerTest() { core::PlayerDataManager::ForgetCachedDeviceID(); }
    ~PlayerDataManagerTest() override { core::PlayerDataManager::ForgetCachedDeviceID(); }

    // Instance makes the manager and the frame lets it start. Tests that call Instance alone see
    // it before that frame.
    core::PlayerDataManager& StartManager() {
        core::PlayerDataManager& manager = *core::PlayerDataManager::Instance();
        engine->Frame();
        return manager;
    }
};

TEST_F(PlayerDataManagerTest, DeviceIdIsStoredOnceAndStaysTheSameAcrossRuns) {
    int asked = 0;
    // A second question to the platform would give "device-2", so getting "device-1" again proves
    // the answer came from the cache or the store.
    core::Services().platformDeviceId = [&] { return "device-" + std::to_string(++asked); };
    EXPECT_EQ(core::PlayerDataManager::GetDeviceID(), "device-1");
    EXPECT_EQ(core::PlayerDataManager::GetDeviceID(), "device-1");
    NextRun();
    // Dropping the cache forces the next call to read the stored id, as a new process would.
    core::PlayerDataManager::ForgetCachedDeviceID();
    EXPECT_EQ(core::PlayerDataManager::GetDeviceID(), "device-1");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(store->GetString("Device"), "device-1");
}

TEST_F(PlayerDataManagerTest, FirstStartRecordsTheLoginAndTheSecondReadsItBack) {
    core::Services().localNow = [] { return core::LocalDateTime{2024, 3, 9, 8, 5, 0}; };
    EXPECT_TRUE(core::PlayerDataManager::Instance()->IsFirstAppInstall());
    EXPECT_TRUE(StartManager().IsFirstAppInstall());
    EXPECT_EQ(store->GetString("LastLoginDateTime"), "03/09/2024 08:05:00");

    NextRun();
    core::Services().localNow = [] { return core::LocalDateTime{2024, 3, 10, 9, 0, 0}; };
    core::PlayerDataManager& manager = StartManager();
    EXPECT_FALSE(manager.IsFirstAppInstall());
    // The clock already says March 10, so the March 9 value can only come from the store. It must
    // be read before a new login could replace it.
    EXPECT_EQ(manager.lastLoginDateTime(), (core::LocalDateTime{2024, 3, 9, 8, 5, 0}));
}

TEST_F(PlayerDataManagerTest, StoredSoundOptionsReachTheSoundPlayer) {
    auto player = std::make_shared<engine::HeadlessSoundPlayer>(engine::SoundBank::NamesOnly());
    // The player has to be in place before the start, since that is when the stored options are
    // passed to it.
    core::Services().soundPlayer = player;
    store->SetInt("SoundEffect", 0);
    store->SetInt("SoundBGM", 2);
    core::PlayerDataManager& manager = StartManager();
    EXPECT_FALSE(manager.IsOnSoundEffect());
    EXPECT_FALSE(manager.IsOnSoundBGM());
    EXPECT_FALSE(player->EffectsEnabled());
    EXPECT_EQ(player->MusicVolume(), 0.0f);

    NextRun();
    auto fresh = std::make_shared<engine::HeadlessSoundPlayer>(engine::SoundBank::NamesOnly());
    core::Services().soundPlayer = fresh;
    // Both the fixture's pointer and the service are switched to the same empty store, so the
    // manager finds no sound options and effects default to on.
    store = std::make_shared<core::MemoryPreferenceStore>();
    core::Services().preferences = store;
    EXPECT_TRUE(StartManager().IsOnSoundEffect());
    EXPECT_TRUE(fresh->EffectsEnabled());
}

TEST_F(PlayerDataManagerTest, PurchasesAreCountedStampedAndSaved) {
    core::Services().utcNowUnixSeconds = [] { return std::int64_t{1700000000}; };
    core::PlayerDataManager& manager = StartManager();
    manager.AddPurchase(1.99f);
    NextRun();
    // The manager is fetched anew after NextRun; the earlier reference belongs to the finished
    // run.
    core::PlayerDataManager& again = StartManager();
    EXPECT_EQ(again.Pay().PayCount, 1);
    EXPECT_FLOAT_EQ(again.Pay().PayTotalDollar, 1.99f);
    EXPECT_EQ(again.Pay().LastPayUnixTimeStamp, 1700000000);
}

}  // namespace
