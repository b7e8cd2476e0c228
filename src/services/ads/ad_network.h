#pragma once

#include <cstdint>

namespace services {

// What one poll of the ad backend reports.
enum class AdNetworkState : std::int32_t {
    None = 0,      // nothing to report this frame
    Closed = 1,    // a rewarded video was closed without its reward
    Failed = 2,    // kept for backends that can say so; the AdMob backend never does
    Rewarded = 3,  // a rewarded video was closed after its reward was earned
};

// Kinds of reward an ad can stand for. Callers decide what they grant; no ad call takes one.
enum class AdRewardType : std::int32_t {
    Life = 0,
    BonusLevelKey = 1,
    PlayWithItem = 2,
    Coin = 3,
    PreBooster = 4,
    Package = 5,
    ViralTime = 6,
    OneCoin = 7,
    Help = 8,
    Star = 9,
    SpecificTime = 10,
    GuestBonus = 11,
    MessageLife = 12,
    Spin = 13,
    StartMove3 = 14,
};

// An ad backend as the ad manager drives it. Notifications of the vendor SDK only set flags in the
// backend; UpdateCheckState, polled once a frame, turns them into one outcome.
class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual void Init() = 0;
    virtual void CreateBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual AdNetworkState UpdateCheckState() = 0;
};

}  // namespace services
