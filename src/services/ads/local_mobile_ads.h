#pragma once

#include <memory>
#include <optional>

#include "services/ads/local_ad_network.h"
#include "services/ads/mobile_ads.h"
#include "services/trace_sink.h"

namespace services::mobileads {

// The mobile-ads SDK of builds without the vendor's: a local network that answers loads after a
// delay (or not at all without fill) and shows full-screen test ads with a countdown. Nothing
// happens between calls to Update: loads complete, countdowns run and notifications are delivered
// there, in a fixed order, so a headless run with the same frames gives the same trace.
class LocalMobileAds : public MobileAds {
public:
    explicit LocalMobileAds(LocalAdsConfig config = {}, services::TraceSink trace = {});
    ~LocalMobileAds() override;

    LocalMobileAds(const LocalMobileAds&) = delete;
    LocalMobileAds& operator=(const LocalMobileAds&) = delete;

    void SetiOSAppPauseOnBackground(bool pause) override;
    void Initialize(const std::string& appId) override;
    void InitializeAppLovin() override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    RewardBasedVideoAd& RewardBasedVideo() override { return *rewardBasedVideo_; }

    // Advances the network by `dt` seconds of game time: loads whose time is up answer, the ad on
    // screen counts down (a rewarded video earns its reward when its countdown ends), and every
    // notification queued so far is delivered, in the order it arose.
    void Update(float dt);

    bool IsInitialized() const { return initialized_; }
    void SetFill(bool fill) { network_->Config().fill = fill; }
    const LocalAdsConfig& Config() const { return network_->Config(); }
    // The screen the ads are laid out on, in pixels; the density follows from a phone 360
    // density-independent pixels wide, so the smart banner keeps its share of the screen.
    void SetScreenSize(int widthPixels, int heightPixels);

    // For the UI layer: the full-screen test ad on screen, if any.
    std::optional<FullScreenAdView> ShowingAd() const { return network_->ShowingAd(); }
    // The player's tap on "AdCloseButton". Refused (false) while the interstitial's countdown runs.
    // Closing a rewarded video before its countdown ends forfeits the reward.
    bool RequestClose() { return network_->RequestClose(); }
    // The player's tap on the test ad itself: the ad reports the player leaving the app.
    void ClickShowingAd() { network_->ClickShowingAd(); }
    // The banner strip to draw, if one is loaded and shown.
    std::optional<BannerStripView> VisibleBanner() const { return network_->VisibleBanner(); }
    std::optional<float> VisibleBannerHeight() const { return network_->VisibleBannerHeight(); }
    void ClickBanner() { network_->ClickBanner(); }

private:
    std::shared_ptr<LocalAdNetwork> network_;
    std::unique_ptr<RewardBasedVideoAd> rewardBasedVideo_;
    bool initialized_ = false;
};

}  // namespace services::mobileads
