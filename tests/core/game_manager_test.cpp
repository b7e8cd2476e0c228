/*
 * Runs the game manager on a headless engine with an in-memory store, covering saving, restart,
 * damaged data, interstitials, start-up order and quitting. The manager reads its saved data and
 * tables when Instance() first creates it, so tests put store entries and service callbacks in
 * place before that call. CoreFixture resets the services around each test, so callbacks that
 * refer to a test's locals do not stay behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/functions.h"
#include "core/game/game_manager.h"
#include "core_fixture.h"
#include "log_capture.h"

namespace {

// Subscribes on creation, so it has to be added before the counters change or it would miss the
// event. The handler also checks that the manager names itself as sender.
class InterstitialWatcher : public engine::Component {
public:
    std::vector<std::string> triggers;
    void OnCreated() override {
        core::EventManager::Subscribe<core::EVENT_TYPE::FB_EVENT_INTERSTITIAL>(
            *this, &InterstitialWatcher::OnInterstitial);
    }
    void OnInterstitial(core::EVENT_TYPE, engine::Component* sender, const std::string& param) {
        EXPECT_EQ(sender, core::GameManager::Existing());
        triggers.push_back(param);
    }
};

using GameManagerTest = CoreFixture;

TEST_F(GameManagerTest, FirstRunStartsFreshAndEveryProgressChangeIsSavedAtOnce) {
    core::GameManager& game = *core::GameManager::Instance();
    EXPECT_EQ(game.playerData(), core::PlayerData());
    // Loading the defaults writes nothing, so each commit counted below comes from one of the five
    // changes.
    EXPECT_EQ(store->CommitCount(), 0);

    game.AddLevel(1);
    game.AddMoney(120);
    game.AddMoney(-20);
    game.AddSkin(3);
    game.SetSelected(3);
    // Money goes 0, 120, 100; the last amount is the one before the latest change. It is not
    // carried over a restart, where it starts equal to the money, 100.
    EXPECT_EQ(game.GetLastMoney(), 120);
    EXPECT_EQ(store->CommitCount(), 5);

    // Killed without a pause or quit: the next run still has everything.
    NextRun();
    // The earlier reference belonged to the engine that NextRun() destroyed, so the manager must
    // be fetched again.
    core::GameManager& again = *core::GameManager::Instance();
    EXPECT_EQ(again.GetLevel(), 1);
    EXPECT_EQ(again.GetMoney(), 100);
    EXPECT_EQ(again.GetLastMoney(), 100);
    EXPECT_EQ(again.playerData().skins, (std::vector<int>{0, 3}));
    EXPECT_EQ(again.GetSelected(), 3);
    // Values are stored as encrypted text, one entry per field, not as plain numbers.
    EXPECT_EQ(core::Functions::Decrypt(*store->GetString("pd_level"), kKey).value(), "1");
}

TEST_F(GameManagerTest, PauseAndQuitSaveTheRecordToo) {
    core::GameManager::Instance()->AddLevel(2);
    const int before = store->CommitCount();
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    engine->NotifyApplicationQuit();
    // Pausing, resuming and quitting each commit once, even with nothing changed in between.
    EXPECT_EQ(store->CommitCount(), before + 3);
}

TEST_F(GameManagerTest, ADamagedEntryIsKeptAsideAndTheGameGoesOn) {
    LogCapture log;
    // One entry cannot be decrypted and the other can: the level must load while the money falls
    // back to 0. The damaged text is copied to a separate key, so a later save of pd_money does
    // not destroy it.
    store->SetString("pd_money", "not base64!");
    store->SetString("pd_level", core::Functions::Encrypt("4", kKey).value());
    ASSERT_TRUE(store->Save());
    core::GameManager& game = *core::GameManager::Instance();
    EXPECT_EQ(game.GetLevel(), 4);
    EXPECT_EQ(game.GetMoney(), 0);
    EXPECT_EQ(store->GetString("pd_money_unreadable"), "not base64!");
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(GameManagerTest, ThirdGameStartAsksForAnInterstitialAndRaisesTheEvent) {
    int shown = 0;
    core::Services().adNetwork.ShowInterstitalAd = [&] { ++shown; };
    InterstitialWatcher& watcher = engine->CreateObject("watcher").AddComponent<InterstitialWatcher>();
    core::GameManager& game = *core::GameManager::Instance();
    // The third start brings the count to 3, which shows an ad and resets it to 0. Below, a clear
    // count of 3 shows the second ad and pulls the play count from 2 to 1.
    for (int i = 0; i < 3; ++i) game.SetGamePlayCount(game.GetGamePlayCount() + 1);
    EXPECT_EQ(game.GetGamePlayCount(), 0);
    game.SetGamePlayCount(2);
    game.SetGameClearCount(3);
    EXPECT_EQ(game.GetGamePlayCount(), 1);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(watcher.triggers, (std::vector<std::string>{"ResultToLobby", "Clear"}));
}

TEST_F(GameManagerTest, CreationReadsTheTablesAndWatchLogThenStartsTheAdNetworkWhenFirstActive) {
    std::vector<std::string> calls;
    core::Services().warmUpShaders = [&] { calls.push_back("shaders"); };
    core::Services().initAppEvents = [&] { calls.push_back("app events"); };
    core::Services().adNetwork.AdNetworkInit = [&] { calls.push_back("ad network"); };
    store->SetString("key_ad_watch_log_rewarded", "YES");

    core::GameManager& game = *core::GameManager::Instance();
    // The ad network is still absent here: creation alone does not start it, the first frame does.
    EXPECT_EQ(calls, (std::vector<std::string>{"shaders", "app events"}));
    EXPECT_FALSE(game.isFirstWatch());
    EXPECT_GT(game.GetCommonValue("defaultSpeed"), 0.0f);
    EXPECT_EQ(game.GetCommonValue("noSuchKey"), 0.0f);
    EXPECT_FALSE(game.StartupError());
    engine->Frame();
    EXPECT_EQ(calls.back(), "ad network");
}

TEST_F(GameManagerTest, BrokenTuningTableStopsStartUpNamingTheFile) {
    LogCapture log;
    // Answers every asset request with the same table, whose value is text where a number is
    // needed.
    core::Services().loadDataAsset = [](std::string_view) -> engine::Result<std::string> {
        return std::string(R"({"dataArray": [{"key": "defaultSpeed", "val": "fast"}]})");
    };
    core::GameManager& game = *core::GameManager::Instance();
    ASSERT_TRUE(game.StartupError());
    EXPECT_NE(game.StartupError()->find("CommonValueDB.json"), std::string::npos);
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(GameManagerTest, BackKeyQuitsAtTheNextPhysicsStep) {
    core::GameManager::Instance();
    // A frame without the key gives the baseline, so the later quit can be put down to the key
    // report. The flag must be cleared once handled.
    engine->Frame();
    EXPECT_FALSE(engine->QuitRequested());
    core::ReportBackKey();
    engine->Frame();
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_FALSE(core::Services().backKeyPressed);
}

}  // namespace
