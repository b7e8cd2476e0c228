/*
 * Checks how the ad manager and its AdMob backend turn SDK callbacks into handler calls, loading
 * hooks and new ad requests. A test fires the fake SDK's callbacks by hand, then polls, either
 * with engine.Frame() or by calling the backend's UpdateCheckState itself. A poll takes the
 * pending outcome, so the next one reports nothing new. The manager must be configured before
 * AdNetworkInit, because the stored "NoAds" flag and the backend factory both come from the setup.
 * The last tests work without the fixture and cover a manager that is not started, is only told to
 * store the flag, or is placed in a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "age_gate_reset.h"
#include "core/log_capture.h"
#include "fake_mobile_ads.h"
#include "services/ads/ad_network_admob.h"
#include "services/ads/ad_network_manager.h"
#include "services/services_ports.h"

namespace {

// The manager over the real AdMob backend over a hand-driven SDK, polled by a headless engine: one
// frame is one engine.Frame().
class AdPollTest : public testing::Test {
protected:
    // The age gate's outcome is static, so it would leak from one test into the next. Declared
    // first, this is destroyed last, after the engine.
    AgeGateReset ageGate;
    LogCapture quiet;
    engine::Engine engine;
    // Shared with the backend, while the fixture's own reference keeps the fake readable whatever
    // happens to the backend. It has to be declared before the reference bound to it.
    std::shared_ptr<FakeMobileAds> sdkOwner = std::make_shared<FakeMobileAds>();
    FakeMobileAds& sdk = *sdkOwner;
    std::shared_ptr<services::MemoryProtectedStore> store =
        std::make_shared<services::MemoryProtectedStore>();
    bool inGameScene = false;
    int loadingShown = 0;
    int loadingHidden = 0;
    int noVideoTold = 0;
    std::vector<bool> firstHandler;
    std::vector<bool> secondHandler;
    services::AdNetworkManager* manager = nullptr;

    // The lambdas capture the fixture, so the setup must not be used after the test object is
    // gone. inGameScene is read at each call, not copied here.
    services::AdNetworkManager::Setup MakeSetup() {
        services::AdNetworkManager::Setup setup;
        setup.store = store;
        setup.makeBackend = [this] {
            return std::make_unique<services::AdNetworkAdMob>(sdkOwner, services::AdMobSettings{},
                                                              [this] { return inGameScene; });
        };
        // The hooks are positional: show loading, hide loading, no video available.
        setup.hooks = {[this] { ++loadingShown; }, [this] { ++loadingHidden; }, [this] { ++noVideoTold; }};
        return setup;
    }

    // Records each call's argument, so comparing with {true} checks both the value and that there
    // was exactly one call. The vector is held by reference and must outlive the handler.
    services::AdNetworkManager::CloseHandler Into(std::vector<bool>& calls) {
        return [&calls](bool rewarded) { calls.push_back(rewarded); };
    }

    // Starts ads and shows a ready rewarded video to `handler`.
    void ShowVideo(services::AdNetworkManager::CloseHandler handler) {
        // Without a loaded video the manager would only request one and show nothing.
        sdk.rewarded.loaded = true;
        manager->ShowRewardAVIAd(std::move(handler));
    }
    std::size_t RewardedLoads() const { return sdk.rewarded.loads.size(); }
    // Kept apart from SetUp so that a derived fixture can fill the store before the manager reads
    // it.
    void Start() {
        manager = services::AdNetworkManager::Instance();
        manager->Configure(MakeSetup());
        manager->AdNetworkInit();
    }
    void SetUp() override { Start(); }
};

TEST_F(AdPollTest, RewardAndCloseBeforeTheNextFrameCallTheHandlerOnceAndAskForANewVideo) {
    ShowVideo(Into(firstHandler));
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(sdk.rewarded.shows, 1);
    // Counted after the show, so the later "+ 1" is the request made by the poll alone.
    const auto loads = RewardedLoads();

    // Both callbacks land between two polls. The reward must win over the close, or the player
    // would watch to the end and get nothing.
    sdk.rewarded.handlers.rewarded({"Reward", 1});
    sdk.rewarded.handlers.closed();
    engine.Frame();

    EXPECT_EQ(firstHandler, std::vector<bool>{true});
    EXPECT_EQ(loadingHidden, 1);
    EXPECT_EQ(RewardedLoads(), loads + 1);

    engine.Frame();  // nothing more to report
    EXPECT_EQ(firstHandler, std::vector<bool>{true});
    EXPECT_EQ(RewardedLoads(), loads + 1);
}

TEST_F(AdPollTest, AVideoClosedEarlyHidesTheIndicatorWithoutCallingTheHandler) {
    ShowVideo(Into(firstHandler));
    const auto loads = RewardedLoads();

    sdk.rewarded.handlers.closed();
    // Polling by hand takes the Closed state away from the next frame, so it is passed to
    // HandleShowResult here, as the manager's own poll would do.
    EXPECT_EQ(manager->Backend()->UpdateCheckState(), services::AdNetworkState::Closed);
    manager->HandleShowResult(services::AdNetworkState::Closed);

    EXPECT_TRUE(firstHandler.empty());
    EXPECT_EQ(loadingHidden, 1);
    EXPECT_EQ(RewardedLoads(), loads + 1);
}

TEST_F(AdPollTest, ARewardArrivingAfterTheClosedPollIsClearedByTheNextShow) {
    ShowVideo(Into(firstHandler));
    sdk.rewarded.handlers.closed();
    engine.Frame();
    sdk.rewarded.handlers.rewarded({"Reward", 1});  // too late
    engine.Frame();
    EXPECT_TRUE(firstHandler.empty());

    ShowVideo(Into(secondHandler));
    // If the late reward had survived the second show, this poll would report it and secondHandler
    // would hold a true for a video that was closed early.
    sdk.rewarded.handlers.closed();  // closed early this time
    engine.Frame();

    EXPECT_TRUE(firstHandler.empty());
    EXPECT_TRUE(secondHandler.empty());
    EXPECT_EQ(loadingHidden, 2);
}

TEST_F(AdPollTest, ASecondRequestReplacesTheFirstHandler) {
    manager->ShowRewardAVIAd(Into(firstHandler));  // nothing ready: only asks for a video
    EXPECT_EQ(loadingShown, 0);
    EXPECT_EQ(sdk.rewarded.shows, 0);
    ShowVideo(Into(secondHandler));

    sdk.rewarded.handlers.rewarded({"Reward", 1});
    sdk.rewarded.handlers.closed();
    engine.Frame();

    EXPECT_TRUE(firstHandler.empty());
    EXPECT_EQ(secondHandler, std::vector<bool>{true});
}

TEST_F(AdPollTest, AClosedOrFailedInterstitialIsReplacedOnTheNextPollAfterAnyRewardedOutcome) {
    // Starting ads already creates one interstitial. This is an ASSERT because the test indexes
    // the list below.
    ASSERT_EQ(sdk.interstitials.size(), 1u);
    ShowVideo(Into(firstHandler));
    sdk.rewarded.handlers.closed();
    // Two outcomes are now pending. The first poll reports the closed video and leaves the
    // interstitial alone, the second replaces it, and the third finds nothing to do, so the list
    // goes 1, 2, 2.
    sdk.interstitials[0]->handlers.failedToLoad("No fill");

    EXPECT_EQ(manager->Backend()->UpdateCheckState(), services::AdNetworkState::Closed);
    EXPECT_EQ(sdk.interstitials.size(), 1u);
    EXPECT_EQ(manager->Backend()->UpdateCheckState(), services::AdNetworkState::None);
    ASSERT_EQ(sdk.interstitials.size(), 2u);
    EXPECT_EQ(sdk.interstitials[0]->destroys, 1);
    EXPECT_EQ(sdk.interstitials[1]->loads.size(), 1u);
    EXPECT_EQ(manager->Backend()->UpdateCheckState(), services::AdNetworkState::None);
    EXPECT_EQ(sdk.interstitials.size(), 2u);

    sdk.interstitials[1]->loaded = true;
    manager->ShowInterstitalAd();
    EXPECT_EQ(sdk.interstitials[1]->shows, 1);
    // An interstitial's close is not reported as a state, since Closed would be taken for the
    // rewarded video's. It shows only in the third interstitial being created.
    sdk.interstitials[1]->handlers.closed();
    EXPECT_EQ(manager->Backend()->UpdateCheckState(), services::AdNetworkState::None);
    EXPECT_EQ(sdk.interstitials.size(), 3u);
}

TEST_F(AdPollTest, AnInterstitialThatIsNotReadyIsRequestedInstead) {
    manager->ShowInterstitalAd();
    ASSERT_EQ(sdk.interstitials.size(), 2u);
    EXPECT_EQ(sdk.interstitials[0]->shows, 0);
    EXPECT_EQ(sdk.interstitials[0]->destroys, 1);
}

// With "NoAds" stored the backend is never started, so a video could never come: the player is told
// at once instead of waiting, and nothing is requested, shown or kept.
class NoAdsTest : public AdPollTest {
protected:
    void SetUp() override {
        // Has to be stored before Start, which is why this does not call the base SetUp.
        store->SetBool(services::AdNetworkManager::NO_ADS_KEY, true);
        Start();
    }
};

TEST_F(NoAdsTest, NoVideoIsOfferedAndThePlayerIsToldInsteadOfWaiting) {
    EXPECT_TRUE(manager->IsNoAds());
    ASSERT_NE(manager->Backend(), nullptr);
    EXPECT_TRUE(sdk.calls.empty());
    // Makes the refusal below come from the flag and not from a missing video.
    sdk.rewarded.loaded = true;  // even if the SDK had one

    EXPECT_FALSE(manager->isRewardAvailable());
    manager->ShowRewardAVIAd(Into(firstHandler));

    EXPECT_EQ(noVideoTold, 1);
    EXPECT_EQ(loadingShown, 0);
    EXPECT_EQ(sdk.rewarded.shows, 0);
    EXPECT_TRUE(sdk.rewarded.loads.empty());

    manager->InitBanner();
    manager->ShowBanner();
    manager->ShowInterstitalAd();
    EXPECT_TRUE(sdk.banners.empty());
    EXPECT_TRUE(sdk.interstitials.empty());
}

TEST(AdNetworkManagerTest, BeforeInitNoVideoIsOfferedAndNothingBreaks) {
    engine::Engine engine;
    int told = 0;
    services::AdNetworkManager* manager = services::AdNetworkManager::Instance();
    // No store, no backend factory and only the last hook set: the calls below must cope with each
    // empty part.
    manager->Configure({nullptr, {}, {{}, {}, [&] { ++told; }}});
    EXPECT_FALSE(manager->isRewardAvailable());
    manager->ShowRewardAVIAd([](bool) { FAIL() << "no video was shown"; });
    manager->ShowInterstitalAd();
    manager->InitBanner();
    engine.Frame();
    manager->Object().Destroy();
    engine.Frame();
    EXPECT_EQ(told, 1);
}

TEST(AdNetworkManagerTest, SetNoAdsIsRememberedForTheNextRun) {
    engine::Engine engine;
    auto store = std::make_shared<services::MemoryProtectedStore>();
    services::AdNetworkManager::Instance()->Configure({store, {}, {}});
    // AdNetworkInit is not called, so the flag must reach the store without a started backend.
    services::AdNetworkManager::Instance()->SetNoAds();
    EXPECT_TRUE(store->GetBool(services::AdNetworkManager::NO_ADS_KEY, false));
}

// The manager placed in a scene moves out of it, so unloading the scene leaves ads running; a new
// manager takes the setup of the services' port.
TEST(AdNetworkManagerTest, APlacedManagerOutlivesItsSceneAndStartsWithTheSharedSetup) {
    engine::Engine engine;
    auto store = std::make_shared<services::MemoryProtectedStore>();
    store->SetBool(services::AdNetworkManager::NO_ADS_KEY, true);
    // The placed manager is never configured by hand. The flag in this store is how the test
    // recognises, through IsNoAds, that the shared setup was picked up.
    services::Services().adNetworkSetup = services::AdNetworkManager::Setup{store, {}, {}};
    services::AdNetworkManager* placed = nullptr;
    engine.Scenes().Register("FirstLoad", [&](engine::Scene& scene) {
        placed = &scene.CreateObject("AdNetworkManager").AddComponent<services::AdNetworkManager>();
    });
    engine.Scenes().Load("FirstLoad", engine::LoadMode::Immediate);
    engine.Frame();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Object().GetScene(), &engine.Scenes().KeepAlive());
    engine.Scenes().Unload("FirstLoad");
    engine.Frame();
    EXPECT_EQ(services::AdNetworkManager::Instance(), placed);
    placed->AdNetworkInit();
    EXPECT_TRUE(placed->IsNoAds());
    // The setup sits in process-wide services and there is no fixture to clear it, so later tests
    // would inherit it.
    services::ResetServices();
}

}  // namespace
