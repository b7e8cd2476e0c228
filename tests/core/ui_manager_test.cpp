#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config/player_data_manager.h"
#include "core/ui/attribution.h"
#include "core/ui/ui_manager.h"
#include "core_fixture.h"
#include "engine/scene/scene_manager.h"
#include "log_capture.h"

namespace {

constexpr const char* kDevKey = "Hd3KsLq0Tz9mWxV5eBu2Ny";

class UiManagerTest : public CoreFixture {
protected:
    UiManagerTest() {
        core::Services().appsFlyerDevKey = kDevKey;
        core::Services().gameSettings.BundleName = "com.example.runner";
        core::Services().platformDeviceId = [] { return std::string("device-42"); };
        core::Services().attribution = attribution;
        // Counts the request and keeps the callback without calling it, as a platform that answers
        // later would.
        core::Services().requestAdvertisingId = [this](core::AdvertisingIdCallback callback) {
            ++advertisingRequests;
            advertisingAnswer = std::move(callback);
        };
        // Both are static and outlive a test, so an id left by an earlier one could pass for a
        // result of this one.
        core::UIManager::AdvertisingID.clear();
        core::PlayerDataManager::ForgetCachedDeviceID();
    }

    core::UIManager& Make() {
        engine::SceneObject& object = engine->Scenes().KeepAlive().CreateObject("UIManager");
        core::UIManager& manager = object.AddComponent<core::UIManager>();
        engine->Frame();
        return manager;
    }

    // Member initialisers run before the constructor body, so the object already exists when the
    // constructor hands it to the services.
    std::shared_ptr<core::LocalAttribution> attribution = std::make_shared<core::LocalAttribution>();
    core::AdvertisingIdCallback advertisingAnswer;
    int advertisingRequests = 0;
};

TEST_F(UiManagerTest, StartsAttributionWithKeyDeviceAndAppWithoutPrintingKeyOrDeviceId) {
    // Must start before Make, or the lines written during start-up would be missed.
    LogCapture log;
    Make();
    EXPECT_TRUE(attribution->IsStarted());
    EXPECT_TRUE(attribution->StartedWithSetKey());
    EXPECT_EQ(attribution->CustomerUserId(), "device-42");
    EXPECT_EQ(attribution->AppId(), "com.example.runner");
    // An empty log would let the loop below pass without checking a line.
    ASSERT_FALSE(log.lines.empty());
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find(kDevKey), std::string::npos) << line;
        EXPECT_EQ(line.find("device-42"), std::string::npos) << line;
    }
}

TEST_F(UiManagerTest, AdvertisingIdIsAskedOnceAndStoredWhenThePlatformAnswers) {
    Make();
    EXPECT_EQ(advertisingRequests, 1);
    // Asking alone must not change the stored id; it is filled only by the callback.
    EXPECT_TRUE(core::UIManager::AdvertisingID.empty());
    ASSERT_TRUE(advertisingAnswer);
    advertisingAnswer("38400000-8cf0-11bd-b23e-10b96e40000d", true, "");
    EXPECT_EQ(core::UIManager::AdvertisingID, "38400000-8cf0-11bd-b23e-10b96e40000d");
}

TEST_F(UiManagerTest, PauseRecordsTheUtcTimeAndResumeClearsTheFlag) {
    // The clock reads this variable by reference, so assigning to it moves the time the manager
    // sees.
    std::int64_t now = 1000;
    core::Services().utcNowUnixSeconds = [&] { return now; };
    core::UIManager& manager = Make();
    EXPECT_TRUE(manager.IsInit);
    EXPECT_EQ(manager.appPauseLastTime, 1000);

    now = 2500;
    engine->SetApplicationPaused(true);
    EXPECT_TRUE(manager.IsAppPause);
    EXPECT_EQ(manager.appPauseLastTime, 2500);
    now = 4000;
    engine->SetApplicationPaused(false);
    EXPECT_FALSE(manager.IsAppPause);
    // Still 2500 and not 4000: resuming clears the flag but keeps the moment the pause began.
    EXPECT_EQ(manager.appPauseLastTime, 2500);
}

TEST_F(UiManagerTest, ModalOverlayShownTwiceAndHiddenOnceFadesOutAndEndsOff) {
    core::UIManager& manager = Make();
    engine::SceneObject& overlayObject = engine->Scenes().KeepAlive().CreateObject("ModalLoading");
    auto& overlay = overlayObject.AddComponent<core::UIModalLoading>();
    overlay.PanelObject =
        engine::Handle<core::FadePanel>(overlayObject.CreateChild("Panel").AddComponent<core::FadePanel>());
    // The overlay starts switched off, so ShowLoading has to bring it up.
    overlayObject.SetActive(false);
    manager.modalLoading = engine::Handle<core::UIModalLoading>(overlay);

    manager.ShowLoading();
    // Five frames of 0.02 s are 0.1 s, so the second ShowLoading arrives while the first fade is
    // still running.
    engine->RunFrames(5);
    manager.ShowLoading();
    EXPECT_EQ(overlay.CurFadeState, core::FadeState::FadeIn);
    manager.HideLoading();
    // One hide is enough after two shows, so shows are not counted. The fade-out starts at full
    // alpha even though the fade-in had not finished.
    EXPECT_EQ(overlay.CurFadeState, core::FadeState::FadeOut);
    EXPECT_FLOAT_EQ(overlay.PanelObject.Get()->Alpha(), 1.0f);
    manager.HideLoading();
    EXPECT_EQ(overlay.CurFadeState, core::FadeState::FadeOut);

    // The fade needs 20 frames of 0.02 s; the extra one lets the overlay notice the end and switch
    // itself off.
    engine->RunFrames(21);  // 0.4 s and one more frame
    EXPECT_EQ(overlay.CurFadeState, core::FadeState::None);
    EXPECT_FALSE(overlayObject.ActiveSelf());
    EXPECT_FALSE(manager.IsModalLoading);
}

}  // namespace
