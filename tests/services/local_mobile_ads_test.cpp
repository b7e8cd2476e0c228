/*
 * Drives the local ad SDK in fixed steps instead of real time, and checks which notifications
 * arrive, in what order and after how many updates. The fixture keeps two logs: what the attached
 * handlers hear, and the records the SDK itself emits. Tests adjust the shared config before they
 * create the SDK, which receives it on construction. The last test puts the game's ad manager on
 * top, plays the same session twice and compares the records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "age_gate_reset.h"
#include "core/log_capture.h"
#include "engine/engine.h"
#include "services/ads/ad_network_admob.h"
#include "services/ads/ad_network_manager.h"
#include "services/ads/local_mobile_ads.h"

namespace {

// Fifty updates make one second, so the delays in these tests come down to whole numbers of
// updates.
constexpr float kFrame = 0.02f;
const std::string kInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
const std::string kRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

// Records every notification of the objects it is attached to, in delivery order.
class LocalMobileAdsTest : public testing::Test {
protected:
    std::vector<std::string> heard;
    std::vector<nlohmann::ordered_json> trace;
    services::mobileads::LocalAdsConfig config;

    std::unique_ptr<services::mobileads::LocalMobileAds> MakeSdk() {
        // The sink captures this, so an SDK made here must not outlive the fixture.
        return std::make_unique<services::mobileads::LocalMobileAds>(
            config, [this](const nlohmann::ordered_json& record) { trace.push_back(record); });
    }
    services::mobileads::AdHandlers Listen(const std::string& who) {
        // The handlers are given by position: loaded, failed, opening, closed, leaving. who is
        // captured by value because the handlers run long after the caller's string is gone.
        return {[this, who] { heard.push_back(who + " loaded"); },
                [this, who](const std::string& message) { heard.push_back(who + " failed: " + message); },
                [this, who] { heard.push_back(who + " opening"); },
                [this, who] { heard.push_back(who + " closed"); },
                [this, who] { heard.push_back(who + " leaving"); }};
    }
    services::mobileads::RewardedVideoHandlers ListenRewarded() {
        return {[this] { heard.push_back("rewarded loaded"); },
                [this](const std::string& message) { heard.push_back("rewarded failed: " + message); },
                [this] { heard.push_back("rewarded opening"); },
                [this] { heard.push_back("rewarded started"); },
                [this](const services::mobileads::Reward& reward) {
                    heard.push_back("rewarded reward " + reward.type);
                },
                [this] { heard.push_back("rewarded closed"); },
                [this] { heard.push_back("rewarded leaving"); }};
    }
    static void Run(services::mobileads::LocalMobileAds& sdk, float seconds) {
        // Adding 0.5 rounds to the nearest count. Without it, a quotient such as 0.1 / 0.02 that
        // came out just under 5 would be cut to 4 updates.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) sdk.Update(kFrame);
    }
    // A rewarded video loaded and put on screen.
    void ShowRewarded(services::mobileads::LocalMobileAds& sdk) {
        sdk.RewardBasedVideo().SetHandlers(ListenRewarded());
        sdk.RewardBasedVideo().LoadAd({}, kRewardedUnit);
        Run(sdk, config.loadSeconds);
        ASSERT_TRUE(sdk.RewardBasedVideo().IsLoaded());
        sdk.RewardBasedVideo().Show();
        // Drops the "loaded" entry. The opening is delivered by the next update, so a test that
        // uses this helper hears "rewarded opening" first.
        heard.clear();
    }
};

TEST_F(LocalMobileAdsTest, ALoadAnswersAfterItsDelayAndOnlyInsideUpdate) {
    config.loadSeconds = 1.0f;
    auto sdk = MakeSdk();
    auto ad = sdk->CreateInterstitialAd(kInterstitialUnit);
    ad->SetHandlers(Listen("interstitial"));
    ad->LoadAd({});

    // One second is 50 updates: the first 49 must stay silent and the 50th brings the answer.
    for (int i = 0; i < 49; ++i) sdk->Update(kFrame);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(heard.empty());
    sdk->Update(kFrame);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(heard, std::vector<std::string>{"interstitial loaded"});

    ad->Show();
    EXPECT_EQ(heard.size(), 1u);  // the opening comes with the next update
    sdk->Update(kFrame);
    EXPECT_EQ(heard.back(), "interstitial opening");
    EXPECT_FALSE(ad->IsLoaded());  // one show per load
}

TEST_F(LocalMobileAdsTest, WithoutFillOrWithABadUnitIdLoadsFailAfterTheDelay) {
    auto sdk = MakeSdk();
    // Switches fill off on an SDK that already exists; the reload test further down does it
    // through the config instead.
    sdk->SetFill(false);
    auto noFill = sdk->CreateInterstitialAd(kInterstitialUnit);
    noFill->SetHandlers(Listen("no fill"));
    noFill->LoadAd({});
    // Silence at the halfway point shows that a failure waits out the same delay as a success and
    // does not come from within LoadAd.
    Run(*sdk, config.loadSeconds / 2);
    EXPECT_TRUE(heard.empty());
    Run(*sdk, config.loadSeconds / 2);
    EXPECT_EQ(heard, std::vector<std::string>{"no fill failed: No fill"});
    EXPECT_FALSE(noFill->IsLoaded());

    heard.clear();
    // With fill back on, the malformed id is the one reason left for the load to fail.
    sdk->SetFill(true);
    auto badUnit = sdk->CreateInterstitialAd("not-a-unit");
    badUnit->SetHandlers(Listen("bad unit"));
    badUnit->LoadAd({});
    Run(*sdk, config.loadSeconds);
    EXPECT_EQ(heard, std::vector<std::string>{"bad unit failed: Invalid ad unit id"});
}

TEST_F(LocalMobileAdsTest, ClosingARewardedVideoBeforeItsCountdownEndsGivesNoReward) {
    config.rewardedSeconds = 5.0f;
    auto sdk = MakeSdk();
    ShowRewarded(*sdk);
    // 100 updates use up 2 of the 5 seconds and leave 3. The tolerance allows for rounding that
    // builds up over the steps.
    Run(*sdk, 2.0f);
    ASSERT_TRUE(sdk->ShowingAd().has_value());
    // Unlike the interstitial, a rewarded video may be closed during its countdown; the price is
    // the reward.
    EXPECT_TRUE(sdk->ShowingAd()->closeAllowed);
    EXPECT_NEAR(sdk->ShowingAd()->secondsLeft, 3.0f, 0.01f);

    EXPECT_TRUE(sdk->RequestClose());
    EXPECT_FALSE(sdk->ShowingAd().has_value());
    // Runs well past the point where the countdown would have ended, so a reward that arrived late
    // would show up in the list.
    Run(*sdk, 10.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded opening", "rewarded started", "rewarded closed"}));
}

TEST_F(LocalMobileAdsTest, WatchingToTheEndEarnsTheRewardBeforeThePlayerCloses) {
    config.rewardedSeconds = 5.0f;
    auto sdk = MakeSdk();
    ShowRewarded(*sdk);
    // 4.98 seconds are 249 updates, one short of the 250 that make 5 seconds. The update that
    // delivers the opening counts towards them.
    Run(*sdk, 4.98f);
    EXPECT_FALSE(sdk->ShowingAd()->rewardEarned);
    sdk->Update(kFrame);
    EXPECT_TRUE(sdk->ShowingAd()->rewardEarned);
    // An exact comparison: the countdown has to stop at zero, with no tiny remainder and no
    // negative value.
    EXPECT_EQ(sdk->ShowingAd()->secondsLeft, 0.0f);
    EXPECT_EQ(heard.back(), "rewarded reward Reward");

    Run(*sdk, 3.0f);  // the ad waits for the player
    EXPECT_TRUE(sdk->RequestClose());
    sdk->Update(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded opening", "rewarded started",
                                               "rewarded reward Reward", "rewarded closed"}));
}

TEST_F(LocalMobileAdsTest, TheInterstitialCanBeClosedOnlyOnceItsCountdownIsOver) {
    config.interstitialCloseSeconds = 3.0f;
    auto sdk = MakeSdk();
    auto ad = sdk->CreateInterstitialAd(kInterstitialUnit);
    ad->SetHandlers(Listen("interstitial"));
    ad->LoadAd({});
    Run(*sdk, config.loadSeconds);
    ad->Show();
    // 2.9 seconds are 145 updates; the 5 that follow complete the 150 of the 3 second countdown.
    Run(*sdk, 2.9f);
    EXPECT_FALSE(sdk->ShowingAd()->closeAllowed);
    // A refused close changes nothing: the ad is still showing, and the same call succeeds once
    // the countdown is over.
    EXPECT_FALSE(sdk->RequestClose());
    Run(*sdk, 0.1f);
    EXPECT_TRUE(sdk->ShowingAd()->closeAllowed);
    EXPECT_TRUE(sdk->RequestClose());
    sdk->Update(kFrame);
    EXPECT_EQ(heard.back(), "interstitial closed");
}

TEST_F(LocalMobileAdsTest, AFailureHandlerThatReloadsAtOnceGetsOneAnswerPerUpdate) {
    // With no delay, a load is answered by the next update. The handler below loads again from
    // inside the failure, and if that load were answered within the same update, the loop would
    // never end. Three updates must therefore give exactly three failures.
    config.loadSeconds = 0.0f;
    config.fill = false;
    auto sdk = MakeSdk();
    auto& video = sdk->RewardBasedVideo();
    int failures = 0;
    services::mobileads::RewardedVideoHandlers handlers;
    handlers.failedToLoad = [&](const std::string&) {
        ++failures;
        video.LoadAd({}, kRewardedUnit);
    };
    video.SetHandlers(handlers);
    video.LoadAd({}, kRewardedUnit);
    for (int i = 0; i < 3; ++i) sdk->Update(kFrame);
    EXPECT_EQ(failures, 3);
}

TEST_F(LocalMobileAdsTest, AnAdDroppedOrOutlivingTheSdkStaysSilent) {
    auto sdk = MakeSdk();
    auto dropped = sdk->CreateInterstitialAd(kInterstitialUnit);
    dropped->SetHandlers(Listen("dropped"));
    dropped->LoadAd({});
    // Two ways to give up an ad with a load still pending: here the handle is destroyed, below
    // Destroy is called and the handle kept.
    dropped.reset();
    auto destroyed = sdk->CreateInterstitialAd(kInterstitialUnit);
    destroyed->SetHandlers(Listen("destroyed"));
    destroyed->LoadAd({});
    destroyed->Destroy();
    // Runs the full load delay, the moment at which both ads would otherwise have answered.
    Run(*sdk, config.loadSeconds);
    EXPECT_TRUE(heard.empty());

    auto survivor = sdk->CreateInterstitialAd(kInterstitialUnit);
    // The handle is still held after its SDK is gone, so LoadAd must turn into a call without
    // effect.
    sdk.reset();
    survivor->LoadAd({});
    EXPECT_FALSE(survivor->IsLoaded());
}

// The whole path a rewarded video takes in the game, twice over with the same frames: the same
// trace, and the handler paid once.
TEST_F(LocalMobileAdsTest, TheManagerOverTheLocalNetworkPaysAWatchedVideoOnceAndDeterministically) {
    AgeGateReset ageGate;
    LogCapture quiet;
    auto play = [this] {
        // Each run starts with an empty trace, so the two results hold only their own records.
        trace.clear();
        std::shared_ptr<services::mobileads::LocalMobileAds> sdk = MakeSdk();
        engine::Engine engine;
        int hidden = 0;
        std::vector<bool> paid;
        services::AdNetworkManager& manager = *services::AdNetworkManager::Instance();
        // The manager is a single instance shared by both runs, so each run configures it again
        // with lambdas over its own locals. The hook in the middle counts calls, and one is
        // expected per video shown.
        manager.Configure({nullptr,
                           [&] {
                               return std::make_unique<services::AdNetworkAdMob>(
                                   sdk, services::AdMobSettings{}, [] { return true; });
                           },
                           {{}, [&] { ++hidden; }, {}}});
        auto frames = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
                // The SDK goes first, so whatever it notifies in a step is already there for the
                // engine's frame of the same step.
                sdk->Update(kFrame);
                engine.Frame();
            }
        };
        manager.AdNetworkInit();
        frames(config.loadSeconds);
        EXPECT_TRUE(manager.isRewardAvailable());
        manager.ShowRewardAVIAd([&](bool rewarded) { paid.push_back(rewarded); });
        // Half a second past the end the reward has been earned, yet nothing is paid: the manager
        // waits for the close before it calls the handler.
        frames(config.rewardedSeconds + 0.5f);
        EXPECT_TRUE(paid.empty());
        EXPECT_TRUE(sdk->RequestClose());
        frames(kFrame);
        EXPECT_EQ(paid, std::vector<bool>{true});
        EXPECT_EQ(hidden, 1);
        // No further request is made here; after a close the manager loads the next video by
        // itself, and that must not pay again.
        frames(config.loadSeconds);
        EXPECT_TRUE(manager.isRewardAvailable());  // the next video is already there
        EXPECT_EQ(paid.size(), 1u);
        // Returned as a copy, because the next run clears the member.
        return trace;
    };
    const auto first = play();
    const auto second = play();
    EXPECT_EQ(first, second);

    std::vector<std::string> rewardedNotifications;
    for (const auto& record : first) {
        EXPECT_EQ(record["kind"], "ad");
        // The trace holds other records as well, so only the notifications of the rewarded format
        // are picked out.
        if (record["action"] == "notify" && record["format"] == "rewarded") {
            rewardedNotifications.push_back(record["event"]);
        }
    }
    // The reward comes before the close, and the second "loaded" belongs to the video fetched
    // after it.
    EXPECT_EQ(rewardedNotifications,
              (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed", "loaded"}));
}

}  // namespace
