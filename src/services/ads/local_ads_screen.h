#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "services/ads/local_mobile_ads.h"

namespace engine {
class Canvas;
class Engine;
class SceneObject;
class UiImage;
class UiLabel;
}  // namespace engine

namespace services {

// What the local ad network puts on screen, on a canvas above everything else (popups and the
// loading overlays included), as a vendor SDK's own views would be: the banner strip at the bottom
// and the full-screen test ad with its countdown, progress bar and "AdCloseButton". It also runs
// the network: each frame it advances it by the frame's real time and lets it deliver its
// notifications, so a headless run with the same frames shows and closes ads identically.
class LocalAdsScreen : public engine::Component {
public:
    static constexpr std::string_view CANVAS_NAME = "MobileAdsCanvas";
    static constexpr std::string_view CLOSE_BUTTON_NAME = "AdCloseButton";
    // Drawn above the popups (50), the wait overlay (90) and the loading screen (100).
    static constexpr int SORT_ORDER = 1000;

    struct Options {
        // Where nobody can tap (headless runs), an ad closes itself this long after its countdown
        // ends: a watched video pays, and an interstitial goes once it may. Never in a window.
        std::optional<float> autoCloseAfterSeconds;
    };

    // Builds the views under this component's object (which holds the canvas) and starts running
    // `ads`. Call once, right after adding the component.
    void Attach(std::shared_ptr<mobileads::LocalMobileAds> ads, Options options);

    // A short line over everything, for a few seconds ("No video available right now").
    void ShowNotice(std::string text, float seconds = 2.5f);

    const std::shared_ptr<mobileads::LocalMobileAds>& Ads() const { return ads_; }
    // The views, for the input layer, bots and tests.
    engine::SceneObject* TestAdObject() const { return testAd_.Get(); }
    engine::SceneObject* CloseButtonObject() const { return closeButton_.Get(); }
    engine::SceneObject* BannerObject() const { return banner_.Get(); }
    std::string CountdownText() const;
    std::string NoticeText() const;

    void OnFrame() override;

private:
    void Build();
    void Refresh();
    void RefreshBanner(float unitsPerPixel);
    void RefreshTestAd();
    void AutoClose(float dt);

    std::shared_ptr<mobileads::LocalMobileAds> ads_;
    Options options_;
    engine::Handle<engine::Canvas> canvas_;
    engine::Handle<engine::SceneObject> banner_;
    engine::Handle<engine::SceneObject> testAd_;
    engine::Handle<engine::SceneObject> closeButton_;
    engine::Handle<engine::UiImage> art_;
    engine::Handle<engine::UiImage> artIcon_;
    engine::Handle<engine::UiImage> progressFill_;
    engine::Handle<engine::UiImage> learnMore_;
    engine::Handle<engine::UiLabel> title_;
    engine::Handle<engine::UiLabel> details_;
    engine::Handle<engine::UiLabel> countdown_;
    engine::Handle<engine::SceneObject> notice_;
    engine::Handle<engine::UiLabel> noticeLabel_;
    float noticeLeft_ = 0.0f;
    float secondsSinceCountdownEnd_ = 0.0f;
};

// The canvas "MobileAdsCanvas" in the keep-alive scene, with the screen on it, running `ads`.
LocalAdsScreen& CreateLocalAdsScreen(engine::Engine& engine, std::shared_ptr<mobileads::LocalMobileAds> ads,
                                     LocalAdsScreen::Options options);

}  // namespace services
