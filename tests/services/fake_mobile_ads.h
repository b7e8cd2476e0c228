/*
 * Stands in for the ad SDK and records what it is asked to do, without loading, showing or
 * notifying anything. Creating a banner or interstitial adds a state object to a public list and
 * returns a view that writes into the same object. The rewarded ad is a single object tied to one
 * state, as the interface returns it by reference. A test sets the loaded flags and calls the
 * stored handlers itself; the ad methods only store arguments and raise counters.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/mobile_ads.h"

// A mobile-ads SDK that does nothing by itself: tests read what the backend asked of it and fire
// its notifications by hand, at the moment the case needs.
class FakeMobileAds : public services::mobileads::MobileAds {
public:
    // Shared between the view the backend owns and the list the test reads, so the counts and
    // handlers can still be read after the backend has released its view.
    struct AdState {
        std::string unit;
        services::mobileads::AdHandlers handlers;
        std::vector<services::mobileads::AdRequest> loads;
        // Changed by the test alone: LoadAd records the request but leaves this false, so the time
        // between asking and being ready can last as long as a case needs.
        bool loaded = false;
        int shows = 0;
        int hides = 0;
        // A count and not a flag, so a second Destroy on the same ad shows as 2.
        int destroys = 0;
    };
    struct RewardedState {
        services::mobileads::RewardedVideoHandlers handlers;
        // The unit is kept beside its request because a rewarded ad gets its unit with the load,
        // not at creation.
        std::vector<std::pair<services::mobileads::AdRequest, std::string>> loads;
        bool loaded = false;
        int shows = 0;
    };

    // Holds the setup calls in the order they came, as short texts. Work on individual ads is not
    // listed here but counted in their states.
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<AdState>> banners;
    std::vector<std::shared_ptr<AdState>> interstitials;
    RewardedState rewarded;
    // Copied into a banner when it is created, so a change reaches only banners created later.
    float bannerHeightPixels = 150.0f;

    void SetiOSAppPauseOnBackground(bool pause) override {
        calls.push_back(pause ? "pause_on_background" : "no_pause_on_background");
    }
    void Initialize(const std::string& appId) override { calls.push_back("initialize " + appId); }
    void InitializeAppLovin() override { calls.push_back("initialize_applovin"); }

    std::unique_ptr<services::mobileads::BannerView> CreateBannerView(
        const std::string& unit, services::mobileads::AdSize, services::mobileads::AdPosition) override {
        // The state joins the list before the view is built, so the newest banner is at the back.
        // Size and position are ignored.
        banners.push_back(std::make_shared<AdState>());
        banners.back()->unit = unit;
        return std::make_unique<Banner>(banners.back(), bannerHeightPixels);
    }
    std::unique_ptr<services::mobileads::InterstitialAd> CreateInterstitialAd(
        const std::string& unit) override {
        interstitials.push_back(std::make_shared<AdState>());
        interstitials.back()->unit = unit;
        return std::make_unique<Interstitial>(interstitials.back());
    }
    services::mobileads::RewardBasedVideoAd& RewardBasedVideo() override { return rewardedAd_; }

private:
    class Banner : public services::mobileads::BannerView {
    public:
        Banner(std::shared_ptr<AdState> state, float height) : state_(std::move(state)), height_(height) {}
        // A new set replaces the previous one whole; nothing is called here.
        void SetHandlers(services::mobileads::AdHandlers handlers) override {
            state_->handlers = std::move(handlers);
        }
        void LoadAd(const services::mobileads::AdRequest& request) override {
            state_->loads.push_back(request);
        }
        void Show() override { ++state_->shows; }
        void Hide() override { ++state_->hides; }
        void Destroy() override { ++state_->destroys; }
        float GetHeightInPixels() const override { return height_; }

    private:
        std::shared_ptr<AdState> state_;
        float height_;
    };
    class Interstitial : public services::mobileads::InterstitialAd {
    public:
        explicit Interstitial(std::shared_ptr<AdState> state) : state_(std::move(state)) {}
        void SetHandlers(services::mobileads::AdHandlers handlers) override {
            state_->handlers = std::move(handlers);
        }
        void LoadAd(const services::mobileads::AdRequest& request) override {
            state_->loads.push_back(request);
        }
        bool IsLoaded() const override { return state_->loaded; }
        // Counts the call even when loaded is false, so a test can notice a show that came too
        // early.
        void Show() override { ++state_->shows; }
        void Destroy() override { ++state_->destroys; }

    private:
        std::shared_ptr<AdState> state_;
    };
    class Rewarded : public services::mobileads::RewardBasedVideoAd {
    public:
        explicit Rewarded(RewardedState& state) : state_(state) {}
        void SetHandlers(services::mobileads::RewardedVideoHandlers handlers) override {
            state_.handlers = std::move(handlers);
        }
        void LoadAd(const services::mobileads::AdRequest& request, const std::string& unit) override {
            state_.loads.emplace_back(request, unit);
        }
        bool IsLoaded() const override { return state_.loaded; }
        void Show() override { ++state_.shows; }

    private:
        // A reference, not shared ownership: the state is a member of the same fake and declared
        // before this ad, so it is destroyed after it.
        RewardedState& state_;
    };

    Rewarded rewardedAd_{rewarded};
};
