#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The mobile-ads SDK as the ad backend drives it: one application id, banner views, interstitials
// created per request and the SDK's single rewarded-video object. Results come back as
// notifications on the game's main thread; which implementation runs is a setting.
namespace services::mobileads {

enum class AdSize {
    Banner,       // 320 x 50 density-independent pixels
    SmartBanner,  // full screen width, height from the screen's height
};

enum class AdPosition { Top, Bottom };

// The targeting of one load. An unset child-directed tag leaves the decision to the network.
struct AdRequest {
    std::optional<bool> tagForChildDirectedTreatment;
    std::vector<std::pair<std::string, std::string>> extras;

    AdRequest& TagForChildDirectedTreatment(bool childDirected) {
        tagForChildDirectedTreatment = childDirected;
        return *this;
    }
    AdRequest& AddExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    // The last value given for `key`, nothing when it has none.
    std::optional<std::string> Extra(std::string_view key) const {
        for (auto it = extras.rbegin(); it != extras.rend(); ++it) {
            if (it->first == key) return it->second;
        }
        return std::nullopt;
    }
};

// What a completed rewarded video pays, as the ad unit is set up on the network's side.
struct Reward {
    std::string type;
    double amount = 0;
};

// Notifications of a banner or an interstitial. Any of them may be empty.
struct AdHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

// Notifications of the rewarded video, in the order the SDK can raise them while one plays.
struct RewardedVideoHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const Reward& reward)> rewarded;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

// A banner strip. Dropping the object takes the strip away and silences its notifications.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void SetHandlers(AdHandlers handlers) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual float GetHeightInPixels() const = 0;
};

// One full-screen interstitial, good for one show.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void SetHandlers(AdHandlers handlers) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

// The SDK's one rewarded-video object; it is loaded again for every video.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    // Replaces the handlers; whoever set them clears them before it goes away.
    virtual void SetHandlers(RewardedVideoHandlers handlers) = 0;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// The SDK itself. It must outlive everyone who holds its handlers.
class MobileAds {
public:
    virtual ~MobileAds() = default;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Initialize(const std::string& appId) = 0;
    // The AppLovin mediation adapter.
    virtual void InitializeAppLovin() = 0;
    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};

}  // namespace services::mobileads
