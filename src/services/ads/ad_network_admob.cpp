/*
 * Runs the banner, interstitial and rewarded video on a mobile-ads SDK, with unit ids and request
 * tags chosen from the age gate. Init comes first: it picks the units, starts the SDK and sends
 * the first requests. The SDK answers through handlers that capture this object, and those for
 * closing and rewards only raise flags. UpdateCheckState, polled by the manager, consumes the
 * flags, requests the next ad and reports how a rewarded video ended.
 */
#include "services/ads/ad_network_admob.h"

#include <string_view>
#include <utility>

#include "core/log.h"
#include "services/agegate/popup_zel_google_families_policy.h"

namespace services {

namespace {

constexpr std::string_view LOG_TAG = "AdMob";

void Info(std::string_view text) {
    core::Log(core::LogLevel::Info, LOG_TAG, text);
}

void Failure(std::string_view prefix, const std::string& message) {
    core::Log(core::LogLevel::Warning, LOG_TAG, std::string(prefix) + message);
}

}  // namespace

// Copies the ids out of the settings because Init may overwrite the three active unit ids. The SDK
// is not called before Init.
AdNetworkAdMob::AdNetworkAdMob(std::shared_ptr<mobileads::MobileAds> sdk, const AdMobSettings& settings,
                               IsGameScene isGameScene)
    : sdk_(std::move(sdk)),
      isGameScene_(std::move(isGameScene)),
      AdMob_AppID(settings.AdMob_AppID),
      AdMob_BannerID(settings.AdMob_BannerID),
      AdMob_InterstitialID(settings.AdMob_InterstitialID),
      AdMob_RewardVideoID(settings.AdMob_RewardVideoID),
      AdMob_BannerID_Child(settings.AdMob_BannerID_Child),
      AdMob_InterstitialID_Child(settings.AdMob_InterstitialID_Child),
      AdMob_RewardVideoID_Child(settings.AdMob_RewardVideoID_Child) {}

// The body runs before the members are destroyed, so sdk_ still holds the SDK that
// rewardBasedVideo points into.
AdNetworkAdMob::~AdNetworkAdMob() {
    // The rewarded video belongs to the SDK and may outlive us; our handlers must not.
    if (rewardBasedVideo) rewardBasedVideo->SetHandlers({});
}

// With the popup on, age 15 gives the child units and 16 does not; an age of 0 also counts as
// below 16. With showPopup false the age is ignored, and shutDown alone is enough.
bool AdNetworkAdMob::UsesChildAdUnits(int age, bool showPopup, bool shutDown) {
    return (showPopup && age < 16) || shutDown;
}

// The order of the branches matters: shutDown hides the age, and age <= 0 must be tested before
// age <= 12, or an unknown age would lose its child-directed tag. Without shutDown, 12 gives "G",
// 13 gives "T" and 16 gives "MA".
mobileads::AdRequest AdNetworkAdMob::CreateAdRequest(int age, bool shutDown) {
    mobileads::AdRequest request;
    if (shutDown) {
        request.TagForChildDirectedTreatment(true).AddExtra("max_ad_content_rating", "G");
    } else if (age <= 0) {
        request.TagForChildDirectedTreatment(true).AddExtra("max_ad_content_rating", "T");
    } else if (age <= 12) {
        request.AddExtra("max_ad_content_rating", "G");
    } else if (age <= 15) {
        request.AddExtra("max_ad_content_rating", "T");
    } else {
        request.AddExtra("max_ad_content_rating", "MA");
    }
    return request;
}

// Reads the age gate anew for each request, so a changed age alters the tags of later requests,
// while the unit ids stay as Init chose them.
mobileads::AdRequest AdNetworkAdMob::CreateAdRequest() const {
    return CreateAdRequest(PopupZelGoogleFamiliesPolicy::Age(), PopupZelGoogleFamiliesPolicy::ShutDown);
}

void AdNetworkAdMob::Init() {
    if (UsesChildAdUnits(PopupZelGoogleFamiliesPolicy::Age(), PopupZelGoogleFamiliesPolicy::ShowPopup,
                         PopupZelGoogleFamiliesPolicy::ShutDown)) {
        // Must happen before the requests below, which read the active ids. The regular ids are
        // overwritten, so this object cannot go back to them.
        AdMob_BannerID = AdMob_BannerID_Child;
        AdMob_InterstitialID = AdMob_InterstitialID_Child;
        AdMob_RewardVideoID = AdMob_RewardVideoID_Child;
    }
    sdk_->SetiOSAppPauseOnBackground(true);
    sdk_->Initialize(AdMob_AppID);
    sdk_->InitializeAppLovin();
    RequestInterstitial();
    InitRewarded();
    CreateBanner();
}

mobileads::AdHandlers AdNetworkAdMob::BannerHandlers() {
    mobileads::AdHandlers handlers;
    handlers.loaded = [this] {
        Info("BannerView HandleAdLoaded event received");
        // An empty isGameScene_ counts as being outside the game, so the banner then shows itself.
        const bool inGame = isGameScene_ && isGameScene_();
        if (!inGame && bannerView) bannerView->Show();
    };
    handlers.failedToLoad = [](const std::string& message) {
        Failure("BannerView HandleFailedToReceiveAd event received with message: ", message);
    };
    handlers.opening = [this] {
        Info("BannerView HandleAdOpened event received");
        // The height is measured when the banner opens, not when it loads; until then bannerHeight
        // keeps its earlier value, 100 at the start.
        if (bannerView) bannerHeight = bannerView->GetHeightInPixels();
    };
    handlers.closed = [] { Info("BannerView HandleAdClosed event received"); };
    handlers.leavingApplication = [] { Info("BannerView HandleAdLeavingApplication event received"); };
    return handlers;
}

mobileads::AdHandlers AdNetworkAdMob::InterstitialHandlers() {
    mobileads::AdHandlers handlers;
    handlers.loaded = [] { Info("HandleAdLoaded event received"); };
    handlers.failedToLoad = [this](const std::string& message) {
        Failure("HandleFailedToReceiveAd event received with message: ", message);
        // A failed load raises the same flag as a close, so the retry comes from UpdateCheckState.
        // Calling RequestInterstitial here would destroy the very object that is notifying.
        readyInterstitalClosed = true;
    };
    handlers.opening = [] { Info("HandleAdOpened event received"); };
    handlers.closed = [this] {
        Info("HandleAdClosed event received");
        readyInterstitalClosed = true;
    };
    handlers.leavingApplication = [] { Info("HandleAdLeavingApplication event received"); };
    return handlers;
}

mobileads::RewardedVideoHandlers AdNetworkAdMob::RewardedHandlers() {
    mobileads::RewardedVideoHandlers handlers;
    handlers.loaded = [] { Info("HandleRewardBasedVideoLoaded event received"); };
    handlers.failedToLoad = [this](const std::string& message) {
        Failure("HandleRewardBasedVideoFailedToLoad event received with message: ", message);
        // Reloading straight from the handler is possible here because the request reuses the
        // SDK's one rewarded object and replaces nothing.
        RequestRewardedVideo();
    };
    handlers.opening = [] { Info("HandleRewardBasedVideoOpened event received"); };
    handlers.started = [] { Info("HandleRewardBasedVideoStarted event received"); };
    handlers.rewarded = [this](const mobileads::Reward&) {
        Info("HandleRewardBasedVideoRewarded event received");
        // Only noted here; UpdateCheckState reports the reward once the video has also closed.
        readyRewardedVideoReward = true;
    };
    handlers.closed = [this] {
        Info("HandleRewardBasedVideoClosed event received");
        readyRewardedVideoClosed = true;
    };
    handlers.leavingApplication = [] { Info("HandleRewardBasedVideoLeftApplication event received"); };
    return handlers;
}

void AdNetworkAdMob::CreateBanner() {
    if (bannerView) bannerView->Destroy();
    bannerView =
        sdk_->CreateBannerView(AdMob_BannerID, mobileads::AdSize::SmartBanner, mobileads::AdPosition::Bottom);
    // Handlers go in before LoadAd so that no answer to the load can arrive unheard.
    bannerView->SetHandlers(BannerHandlers());
    bannerView->LoadAd(CreateAdRequest());
}

void AdNetworkAdMob::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void AdNetworkAdMob::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdNetworkAdMob::DestroyBanner() {
    if (bannerView) bannerView->Destroy();
}

void AdNetworkAdMob::RequestInterstitial() {
    // An interstitial is replaced, not reloaded: the old one is destroyed before its successor is
    // made.
    if (interstitial) interstitial->Destroy();
    interstitial = sdk_->CreateInterstitialAd(AdMob_InterstitialID);
    interstitial->SetHandlers(InterstitialHandlers());
    interstitial->LoadAd(CreateAdRequest());
}

bool AdNetworkAdMob::IsInterstitialReady() {
    return interstitial && interstitial->IsLoaded();
}

void AdNetworkAdMob::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    // Drops a flag left by an earlier failure or close; otherwise the next poll would replace the
    // ad that is just opening.
    readyInterstitalClosed = false;
    interstitial->Show();
}

void AdNetworkAdMob::InitRewarded() {
    rewardBasedVideo = &sdk_->RewardBasedVideo();
    rewardBasedVideo->SetHandlers(RewardedHandlers());
    RequestRewardedVideo();
}

void AdNetworkAdMob::RequestRewardedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(CreateAdRequest(), AdMob_RewardVideoID);
}

bool AdNetworkAdMob::IsRewardedVideoReady() {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void AdNetworkAdMob::ShowRewardedVideo() {
    // Both flags are cleared so that the outcome of an earlier video cannot be credited to this
    // one.
    readyRewardedVideoClosed = false;
    readyRewardedVideoReward = false;
    if (rewardBasedVideo) rewardBasedVideo->Show();
}

// Each flag is consumed once. Closed with a reward returns Rewarded, closed without one returns
// Closed, and a reward whose video is still open returns None until the close arrives. Either
// ending of a video requests the next one.
AdNetworkState AdNetworkAdMob::UpdateCheckState() {
    if (readyRewardedVideoClosed) {
        readyRewardedVideoClosed = false;
        if (readyRewardedVideoReward) {
            readyRewardedVideoReward = false;
            RequestRewardedVideo();
            return AdNetworkState::Rewarded;
        }
        RequestRewardedVideo();
        return AdNetworkState::Closed;
    }
    // Reached only when no rewarded video has just closed; if both flags are up, the interstitial
    // waits for the next poll. None is returned because the caller has nothing to do for it.
    if (readyInterstitalClosed) {
        RequestInterstitial();
        readyInterstitalClosed = false;
        return AdNetworkState::None;
    }
    return AdNetworkState::None;
}

}  // namespace services
