#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "age_gate_reset.h"
#include "core/config/settings.h"
#include "core/log_capture.h"
#include "core/platform/core_services.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/platform/memory_preference_store.h"
#include "engine/scene/scene_object.h"
#include "engine/trace/trace_writer.h"
#include "engine/ui/ui_element.h"
#include "services/ads/ad_network_admob.h"
#include "services/ads/advertising.h"
#include "services/services_ports.h"

namespace {

// The game's side of advertising as the app connects it: a headless engine on a 540 x 960 window
// with the UI input router, core's ad calls, the local network and its screen. Time is in frames
// of 0.02 s; the network answers loads after 1 s, interstitials may close after 3 s and a video
// pays after 5 s.
class AdvertisingTest : public testing::Test {
protected:
    AgeGateReset ageGate;
    LogCapture quiet;
    engine::Engine engine;
    engine::UiInput input{engine};
    engine::MemoryPreferenceStore protectedStore;
    engine::TraceWriter trace;
    std::vector<nlohmann::json> adLines;
    core::Settings settings;
    bool inGameScene = false;
    int loadingShown = 0;
    int loadingHidden = 0;
    std::vector<bool> paid;
    std::unique_ptr<services::AdvertisingConnection> connection;

    void SetUp() override {
        core::ResetServices();
        input.SetScreenSize({540.0f, 960.0f});
        trace.OpenSink([this](std::string_view line) {
            auto record = nlohmann::json::parse(line);
            if (record["kind"] == "ad") adLines.push_back(std::move(record));
        });
    }
    void TearDown() override {
        connection.reset();
        services::ResetServices();
        core::ResetServices();
    }

    void Connect(bool headless = false) {
        services::AdvertisingOptions options;
        options.protectedStore = &protectedStore;
        options.hooks.showLoading = [this] { ++loadingShown; };
        options.hooks.hideLoading = [this] { ++loadingHidden; };
        options.isGameScene = [this] { return inGameScene; };
        options.trace = &trace;
        options.headless = headless;
        auto connected = services::ConnectAdvertising(engine, settings, options);
        ASSERT_TRUE(connected.ok()) << connected.error();
        connection = std::move(*connected);
        services::Services().adNetworkSetup = connection->ManagerSetup();
    }
    // Connects, starts ads the way the game manager does and lets the first loads answer.
    void Start(bool headless = false) {
        Connect(headless);
        core::Services().adNetwork.AdNetworkInit();
        Run(1.1f);
    }
    void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 50.0f + 0.5f)); }

    services::LocalAdsScreen& Screen() { return *connection->Screen(); }
    bool TestAdShown() { return Screen().TestAdObject()->ActiveInHierarchy(); }
    bool CloseButtonShown() { return Screen().CloseButtonObject()->ActiveInHierarchy(); }
    // The UI's transforms are written by the layout walk, which the input router runs per touch.
    void LayOut() { input.HitTest({0.0f, 0.0f}); }
    // A tap where the close button is (or would be), through the input router.
    void TapClose() {
        LayOut();
        const glm::vec2 screen = engine::RectOf(*Screen().CloseButtonObject()).ScreenCenter();
        const glm::vec2 window{screen.x, 960.0f - screen.y};
        input.PointerDown(0, window);
        input.PointerUp(0, window);
    }
    void ShowVideo() {
        services::AdNetworkManager::Instance()->ShowRewardAVIAd(
            [this](bool rewarded) { paid.push_back(rewarded); });
    }
    int Count(const std::string& action, const std::string& format) const {
        int count = 0;
        for (const auto& line : adLines) {
            if (line["action"] == action && line.value("format", "") == format) ++count;
        }
        return count;
    }
};

TEST_F(AdvertisingTest, AWatchedVideoCountsDownPaysOnceWhenClosedAndIsReplaced) {
    Start();
    ASSERT_TRUE(services::AdNetworkManager::Instance()->isRewardAvailable());
    ShowVideo();
    engine.Frame();
    EXPECT_EQ(loadingShown, 1);
    ASSERT_TRUE(TestAdShown());
    EXPECT_EQ(Screen().CountdownText(), "Reward in 5");
    EXPECT_TRUE(CloseButtonShown());  // a video may always be left, at the cost of its reward

    Run(5.2f);
    EXPECT_EQ(Screen().CountdownText(), "Reward earned");
    EXPECT_TRUE(paid.empty());  // nothing is paid while the ad is up
    const int loadsBefore = Count("load", "rewarded");
    TapClose();
    Run(0.1f);
    EXPECT_FALSE(TestAdShown());
    EXPECT_EQ(paid, std::vector<bool>{true});
    EXPECT_EQ(loadingHidden, 1);
    EXPECT_EQ(Count("load", "rewarded"), loadsBefore + 1);

    Run(2.0f);
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_TRUE(services::AdNetworkManager::Instance()->isRewardAvailable());
}

TEST_F(AdvertisingTest, AVideoClosedEarlyHidesTheIndicatorAndPaysNothing) {
    Start();
    ShowVideo();
    Run(2.0f);
    EXPECT_EQ(Screen().CountdownText(), "Reward in 3");
    TapClose();
    Run(6.0f);
    EXPECT_FALSE(TestAdShown());
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(loadingHidden, 1);
}

TEST_F(AdvertisingTest, AnInterstitialCanBeClosedOnlyOnceItsCloseButtonAppears) {
    Start();
    core::Services().adNetwork.ShowInterstitalAd();
    engine.Frame();
    ASSERT_TRUE(TestAdShown());
    EXPECT_FALSE(CloseButtonShown());
    TapClose();  // the spot is part of the ad until the button shows
    Run(1.0f);
    EXPECT_TRUE(TestAdShown());
    EXPECT_EQ(Screen().CountdownText(), "Close in 2");

    Run(2.1f);
    ASSERT_TRUE(CloseButtonShown());
    const int interstitialsBefore = Count("create", "interstitial");
    TapClose();
    Run(0.1f);
    EXPECT_FALSE(TestAdShown());
    // The poll asks for the next one at once.
    EXPECT_EQ(Count("create", "interstitial"), interstitialsBefore + 1);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(loadingShown, 0);
}

TEST_F(AdvertisingTest, TheBackKeyIsSwallowedByAnInterstitialUntilItMayCloseAndThenClosesIt) {
    Start();
    core::Services().adNetwork.ShowInterstitalAd();
    engine.Frame();
    ASSERT_TRUE(TestAdShown());
    core::ReportBackKey();  // during the countdown: nothing happens, and the game does not quit
    Run(0.1f);
    EXPECT_TRUE(TestAdShown());
    EXPECT_FALSE(core::Services().backKeyPressed);

    Run(3.1f);
    ASSERT_TRUE(CloseButtonShown());
    core::ReportBackKey();
    Run(0.1f);
    EXPECT_FALSE(TestAdShown());
    EXPECT_FALSE(core::Services().backKeyPressed);
    core::ReportBackKey();  // no ad left: the game's own handler has it
    EXPECT_TRUE(core::Services().backKeyPressed);
}

TEST_F(AdvertisingTest, ATestAdCoversEvenTheUiDrawnAbovePopups) {
    // The result popup's buttons sit on the layer above the popup backdrop, on a lower canvas.
    engine::Canvas& popups = engine::CreateCanvas(engine.Scenes().ActiveScene(), "Popups", 50);
    engine::SceneObject& button = engine::CreateStretchedUiObject(popups.Object(), "CloseButton");
    button.SetLayer(engine::ABOVE_POPUP_BACKDROP_LAYER);
    button.AddComponent<engine::UiImage>().raycastTarget = true;
    int clicks = 0;
    button.AddComponent<engine::UiButton>().AddOnClick(button, [&clicks] { ++clicks; });
    const auto tapMiddle = [this] {
        LayOut();
        input.PointerDown(0, {270.0f, 480.0f});
        input.PointerUp(0, {270.0f, 480.0f});
    };
    Start();
    tapMiddle();
    EXPECT_EQ(clicks, 1);

    core::Services().adNetwork.ShowInterstitalAd();
    engine.Frame();
    ASSERT_TRUE(TestAdShown());
    tapMiddle();
    EXPECT_EQ(clicks, 1);  // the ad took the tap
    // Drawn on top as well: the ad's nodes come after the button's in the draw order.
    EXPECT_EQ(Screen().TestAdObject()->Layer(), engine::ABOVE_POPUP_BACKDROP_LAYER);
    EXPECT_EQ(Screen().CloseButtonObject()->Layer(), engine::ABOVE_POPUP_BACKDROP_LAYER);
}

TEST_F(AdvertisingTest, HeadlessAdsCloseThemselvesAMomentAfterTheirCountdown) {
    Start(/*headless=*/true);
    ShowVideo();
    Run(5.5f);
    EXPECT_TRUE(TestAdShown());
    Run(1.0f);
    EXPECT_FALSE(TestAdShown());
    EXPECT_EQ(paid, std::vector<bool>{true});

    Run(1.5f);  // the next video and interstitial are in
    core::Services().adNetwork.ShowInterstitalAd();
    Run(3.5f);
    EXPECT_TRUE(TestAdShown());
    Run(1.0f);
    EXPECT_FALSE(TestAdShown());
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(AdvertisingTest, TheBannerIsAStripAlongTheBottomShownByTheGameSceneOrByItselfElsewhere) {
    inGameScene = true;
    Start();
    engine::SceneObject& banner = *Screen().BannerObject();
    EXPECT_FALSE(banner.ActiveInHierarchy());  // loaded, but the game scene shows it itself
    core::Services().adNetwork.InitBanner();
    core::Services().adNetwork.ShowBanner();
    EXPECT_FALSE(banner.ActiveInHierarchy());  // not loaded yet
    Run(1.1f);
    ASSERT_TRUE(banner.ActiveInHierarchy());
    LayOut();
    const auto corners = engine::RectOf(banner).CanvasCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 0.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 1080.0f);
    // A 50 dp smart banner on a 360 dp wide phone: 150 of the canvas's 1080 units.
    EXPECT_NEAR(corners[2].y, 150.0f, 0.5f);

    inGameScene = false;
    core::Services().adNetwork.InitBanner();  // replaced; outside the game it shows itself
    engine.Frame();
    EXPECT_FALSE(banner.ActiveInHierarchy());
    Run(1.1f);
    EXPECT_TRUE(banner.ActiveInHierarchy());
}

// "NoAds" stored in the protected store: no banner and no interstitial, and a video that could
// never come is refused at once with a notice instead of leaving the player waiting.
TEST_F(AdvertisingTest, NoAdsStoredKeepsEveryAdAwayAndSaysSoWhenAVideoIsAsked) {
    protectedStore.SetInt("NoAds", 1);
    Start();
    core::Services().adNetwork.InitBanner();
    core::Services().adNetwork.ShowBanner();
    core::Services().adNetwork.ShowInterstitalAd();
    EXPECT_FALSE(services::AdNetworkManager::Instance()->isRewardAvailable());
    ShowVideo();
    Run(4.0f);
    EXPECT_FALSE(Screen().BannerObject()->ActiveInHierarchy());
    EXPECT_FALSE(TestAdShown());
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(loadingShown, 0);
    EXPECT_EQ(Count("load", "rewarded") + Count("load", "interstitial") + Count("load", "banner"), 0);
    ASSERT_FALSE(adLines.empty());
    EXPECT_EQ(adLines.back()["action"], "no_video");
}

TEST_F(AdvertisingTest, NoticeAppearsForAWhileAndSetNoAdsIsSaved) {
    Connect();
    core::Services().adNetwork.AdNetworkInit();
    services::AdNetworkManager::Instance()->SetNoAds();
    EXPECT_EQ(protectedStore.GetInt("NoAds", 0), 1);
    EXPECT_GE(protectedStore.SaveCount(), 1);
    ShowVideo();
    engine.Frame();
    EXPECT_EQ(Screen().NoticeText(), "No video available right now");
    Run(3.0f);
    EXPECT_EQ(Screen().NoticeText(), "");
}

TEST_F(AdvertisingTest, DroppingTheConnectionUnhooksCoreAndLeavesNewManagersUnset) {
    Connect();
    EXPECT_TRUE(core::Services().adNetwork.ShowInterstitalAd);
    // As the app drops it: the port's setup first, then the connection.
    services::Services().adNetworkSetup.reset();
    connection.reset();
    const core::AdNetworkCalls& calls = core::Services().adNetwork;
    EXPECT_FALSE(calls.AdNetworkInit || calls.ShowInterstitalAd || calls.InitBanner || calls.ShowBanner);
    engine::SceneObject& holder = engine.CreateObject("Late");
    services::AdNetworkManager& late = holder.AddComponent<services::AdNetworkManager>();
    late.AdNetworkInit();
    EXPECT_EQ(late.Backend(), nullptr);
    Run(0.1f);  // the screen's object outlives the connection without harm
}

TEST_F(AdvertisingTest, AnotherVendorOrABrokenIdIsRefusedNamingTheSetting) {
    settings.vendor = "admob";
    auto vendor = services::ConnectAdvertising(engine, settings);
    ASSERT_FALSE(vendor.ok());
    EXPECT_NE(vendor.error().find("Vendor"), std::string::npos);

    settings.vendor = "local";
    settings.adMobBannerIdChild = "ca-app-pub-3940256099942544~6300978111";
    auto id = services::ConnectAdvertising(engine, settings);
    ASSERT_FALSE(id.ok());
    EXPECT_NE(id.error().find("AdMob_BannerID_Child"), std::string::npos);
}

}  // namespace
