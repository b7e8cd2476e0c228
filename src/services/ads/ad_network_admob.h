#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/ads/ad_network.h"
#include "services/ads/admob_settings.h"
#include "services/ads/mobile_ads.h"

namespace services {

// The AdMob backend: a banner at the bottom of the screen, one interstitial per request and the
// SDK's rewarded video. Its notification handlers only log and set flags (the banner's also act on
// the banner); the manager's per-frame poll turns the flags into game actions.
class AdNetworkAdMob : public IAdNetwork {
public:
    // Whether the game scene is the current scene; outside it a banner shows itself once loaded.
    using IsGameScene = std::function<bool()>;

    // Banner height in pixels as last measured; the skin shop adds it to its panel.
    inline static float bannerHeight = 100.0f;

    // The SDK is shared with whoever else drives it (the local network's screen).
    AdNetworkAdMob(std::shared_ptr<mobileads::MobileAds> sdk, const AdMobSettings& settings,
                   IsGameScene isGameScene);
    ~AdNetworkAdMob() override;

    AdNetworkAdMob(const AdNetworkAdMob&) = delete;
    AdNetworkAdMob& operator=(const AdNetworkAdMob&) = delete;

    // Picks the child-directed units when the age gate says so, starts the SDK and asks for the
    // first interstitial, rewarded video and banner.
    void Init() override;
    void CreateBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    // Keeps the banner object, so a later show or hide still reaches it (and does nothing).
    void DestroyBanner() override;
    void RequestInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialReady() override;
    void RequestRewardedVideo() override;
    // Shows without asking whether a video is ready; the manager asks first.
    void ShowRewardedVideo() override;
    bool IsRewardedVideoReady() override;
    AdNetworkState UpdateCheckState() override;

    // A request tagged from the age gate's current state.
    mobileads::AdRequest CreateAdRequest() const;

    // The tagging rule: shut down -> child-directed, "G"; no known age -> child-directed, "T";
    // 1-12 -> "G"; 13-15 -> "T"; 16 and over -> "MA" (the last three leave the tag unset).
    static mobileads::AdRequest CreateAdRequest(int age, bool shutDown);
    // The child-directed units are used when the age was asked and is below 16, or when shut down.
    static bool UsesChildAdUnits(int age, bool showPopup, bool shutDown);

    const std::string& BannerUnitId() const { return AdMob_BannerID; }
    const std::string& InterstitialUnitId() const { return AdMob_InterstitialID; }
    const std::string& RewardVideoUnitId() const { return AdMob_RewardVideoID; }

private:
    void InitRewarded();
    mobileads::AdHandlers BannerHandlers();
    mobileads::AdHandlers InterstitialHandlers();
    mobileads::RewardedVideoHandlers RewardedHandlers();

    std::shared_ptr<mobileads::MobileAds> sdk_;
    IsGameScene isGameScene_;

    std::unique_ptr<mobileads::BannerView> bannerView;
    std::unique_ptr<mobileads::InterstitialAd> interstitial;
    mobileads::RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the SDK's own; `sdk` keeps it alive

    bool readyRewardedVideoClosed = false;
    bool readyRewardedVideoReward = false;
    bool readyInterstitalClosed = false;

    const std::string AdMob_AppID;
    std::string AdMob_BannerID;
    std::string AdMob_InterstitialID;
    std::string AdMob_RewardVideoID;
    const std::string AdMob_BannerID_Child;
    const std::string AdMob_InterstitialID_Child;
    const std::string AdMob_RewardVideoID_Child;
};

}  // namespace services
