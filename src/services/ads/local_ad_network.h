#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "services/ads/mobile_ads.h"
#include "services/trace_sink.h"

namespace services::mobileads {

// How the local network behaves; the defaults feel like a real network on a good connection.
struct LocalAdsConfig {
    // Every load answers after this much game time.
    float loadSeconds = 1.0f;
    // Without fill every load fails with "No fill" once its time is up.
    bool fill = true;
    // The interstitial's close button appears after this countdown.
    float interstitialCloseSeconds = 3.0f;
    // Watching the rewarded video this long earns the reward; it may be closed earlier without it.
    float rewardedSeconds = 5.0f;
    // The screen the smart banner is sized for, in pixels and pixels per density-independent pixel.
    int screenWidthPixels = 1080;
    int screenHeightPixels = 1920;
    float screenDensity = 3.0f;
    // What the rewarded ad unit pays.
    Reward reward{"Reward", 1.0};
};

enum class AdFormat { Banner, Interstitial, Rewarded };

std::string_view FormatName(AdFormat format);

// What the UI draws while a full-screen test ad is up.
struct FullScreenAdView {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    // The countdown on the ad: to the close button (interstitial) or to the reward (rewarded); 0 once
    // over. `countdownSeconds` is its whole length.
    float secondsLeft = 0;
    float countdownSeconds = 0;
    // Whether "AdCloseButton" is shown and answers. A rewarded video can always be closed, at the cost
    // of its reward.
    bool closeAllowed = false;
    bool rewardEarned = false;
    // The request's "max_ad_content_rating" ("" without one) and child-directed tag, shown on the ad.
    std::string contentRating;
    bool childDirected = false;
};

// The banner strip the UI draws, in screen pixels.
struct BannerStripView {
    std::string adUnitId;
    AdPosition position = AdPosition::Bottom;
    float widthPixels = 0;
    float heightPixels = 0;
};

// The state behind every local ad object: loads in flight, the ad on screen and the queue of
// notifications, all advanced by game time in Update only. Ad objects reach it through a weak
// pointer and an id, so either side may go first.
class LocalAdNetwork {
public:
    static constexpr std::string_view NO_FILL_MESSAGE = "No fill";
    static constexpr std::string_view INVALID_UNIT_MESSAGE = "Invalid ad unit id";

    LocalAdNetwork(LocalAdsConfig config, services::TraceSink trace);

    LocalAdsConfig& Config() { return config_; }
    const LocalAdsConfig& Config() const { return config_; }
    void Trace(const nlohmann::ordered_json& record) const;

    int Create(AdFormat format, std::string adUnitId, AdSize size, AdPosition position);
    void Release(int id);
    void SetHandlers(int id, AdHandlers handlers);
    void SetRewardedHandlers(int id, RewardedVideoHandlers handlers);
    // A rewarded video takes its unit id with each load; the others pass nothing.
    void Load(int id, const AdRequest& request, const std::string* adUnitId);
    bool IsLoaded(int id) const;
    void Show(int id);
    void Hide(int id);
    void Destroy(int id);
    float HeightInPixels(int id) const;

    void Update(float dt);
    std::optional<FullScreenAdView> ShowingAd() const;
    bool RequestClose();
    void ClickShowingAd();
    std::optional<BannerStripView> VisibleBanner() const;
    // Just the visible banner's height, for a screen that sizes its strip every frame.
    std::optional<float> VisibleBannerHeight() const;
    void ClickBanner();

private:
    enum class State { Idle, Loading, Loaded, Failed, Used, Destroyed };
    enum class Event { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApplication };

    struct Slot {
        AdFormat format = AdFormat::Banner;
        std::string adUnitId;
        AdSize size = AdSize::SmartBanner;
        AdPosition position = AdPosition::Bottom;
        AdHandlers handlers;
        RewardedVideoHandlers rewardedHandlers;
        State state = State::Idle;
        float loadLeft = 0;
        AdRequest request;
        bool visible = false;
    };
    struct Pending {
        int id = 0;
        Event event = Event::Loaded;
        std::string message;
    };
    struct Showing {
        int id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        AdRequest request;
        float elapsed = 0;
        float countdown = 0;
        bool rewardEarned = false;
    };

    static std::string_view EventName(Event event);
    nlohmann::ordered_json Record(std::string_view action, const Slot& slot) const;
    void FinishLoad(int id, Slot& slot);
    void Deliver(const Pending& pending);
    bool CountdownOver(const Showing& showing) const;

    LocalAdsConfig config_;
    services::TraceSink trace_;
    std::map<int, Slot>::const_reverse_iterator NewestVisibleBanner() const;

    std::map<int, Slot> slots_;
    std::deque<Pending> queue_;
    std::optional<Showing> showing_;
    int nextId_ = 1;
};

}  // namespace services::mobileads
