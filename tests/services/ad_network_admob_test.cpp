/*
 * Tests the AdMob backend against a fake SDK that records calls, loads and banners and lets a test
 * fire the SDK's notifications itself. The fixture builds the backend but leaves Init to each
 * test, so the age gate can be set beforehand. Two separate rules run through the tests: the age
 * gate decides the tag and content rating of a request, and also whether child or general ad units
 * are used. The remaining tests cover start-up order, banner display, log lines, the retry of a
 * failed rewarded video, clean-up and the validation of ids.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "age_gate_reset.h"
#include "core/log_capture.h"
#include "fake_mobile_ads.h"
#include "services/ads/ad_network_admob.h"

namespace {

class AdNetworkAdMobTest : public testing::Test {
protected:
    AgeGateReset ageGate;
    LogCapture quiet;
    std::shared_ptr<FakeMobileAds> sdkOwner = std::make_shared<FakeMobileAds>();
    FakeMobileAds& sdk = *sdkOwner;
    services::AdMobSettings ids;
    bool inGameScene = false;
    // Declared last and so destroyed first, while the SDK, the age gate and the inGameScene flag
    // it reads are still alive.
    std::optional<services::AdNetworkAdMob> backend;

    void SetUp() override {
        backend.emplace(sdkOwner, ids, [this] { return inGameScene; });
        // A static value that outlives the backend, so it is set back here to keep one test's
        // banner height out of the next.
        services::AdNetworkAdMob::bannerHeight = 100.0f;
    }
};

// An empty childDirected means the request carries no child tag, which is different from a tag set
// to false.
struct RequestCase {
    int age;
    bool shutDown;
    std::optional<bool> childDirected;
    std::string rating;
};

// Ages of 0 and below give the child tag with T, 1 to 12 give G, 13 to 15 T, and 16 upwards MA.
// Shutting down overrides the age with the child tag and G.
TEST_F(AdNetworkAdMobTest, RequestsAreTaggedFromTheAgeGateAsItStandsAtEachRequest) {
    const std::vector<RequestCase> cases = {
        {0, false, true, "T"},           {-3, false, true, "T"},
        {1, false, std::nullopt, "G"},   {12, false, std::nullopt, "G"},
        {13, false, std::nullopt, "T"},  {15, false, std::nullopt, "T"},
        {16, false, std::nullopt, "MA"}, {40, false, std::nullopt, "MA"},
        {40, true, true, "G"},           {0, true, true, "G"},
    };
    backend->Init();
    for (const auto& c : cases) {
        SCOPED_TRACE("age " + std::to_string(c.age) + (c.shutDown ? " shut down" : ""));
        // Changed after Init on the same backend, so a backend that remembered the age from
        // start-up would fail.
        AgeGateReset::Set(c.age, false, c.shutDown);
        backend->RequestRewardedVideo();
        const services::mobileads::AdRequest& request = sdk.rewarded.loads.back().first;
        EXPECT_EQ(request.tagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(request.Extra("max_ad_content_rating"), c.rating);
        EXPECT_EQ(request.extras.size(), 1u);
    }
}

struct UnitCase {
    int age;
    bool showPopup;
    bool shutDown;
    bool child;
};

// Age 15 gets child units when the popup was shown, while age 10 without the popup gets the
// general ones. Age 30 gets child units because of the shutdown.
TEST_F(AdNetworkAdMobTest, ChildDirectedUnitsWhenTheAgeWasAskedAndIsBelowSixteenOrWhenShutDown) {
    const std::vector<UnitCase> cases = {
        {15, true, false, true},   {0, true, false, true},  {16, true, false, false},
        {10, false, false, false}, {30, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("age " + std::to_string(c.age));
        // Each row has its own SDK and backend, so Init picks units for that row's age and the
        // counts below start from zero.
        auto caseSdkOwner = std::make_shared<FakeMobileAds>();
        FakeMobileAds& caseSdk = *caseSdkOwner;
        AgeGateReset::Set(c.age, c.showPopup, c.shutDown);
        services::AdNetworkAdMob caseBackend(caseSdkOwner, ids, {});
        caseBackend.Init();
        ASSERT_EQ(caseSdk.banners.size(), 1u);
        ASSERT_EQ(caseSdk.interstitials.size(), 1u);
        ASSERT_EQ(caseSdk.rewarded.loads.size(), 1u);
        EXPECT_EQ(caseSdk.banners[0]->unit, c.child ? ids.AdMob_BannerID_Child : ids.AdMob_BannerID);
        EXPECT_EQ(caseSdk.interstitials[0]->unit,
                  c.child ? ids.AdMob_InterstitialID_Child : ids.AdMob_InterstitialID);
        EXPECT_EQ(caseSdk.rewarded.loads[0].second,
                  c.child ? ids.AdMob_RewardVideoID_Child : ids.AdMob_RewardVideoID);
    }
}

// At 15 the two rules part: below 16 selects the child units, but the child tag is sent only for
// ages of 0 or less, or on shutdown.
TEST_F(AdNetworkAdMobTest, AskedAgeFifteenUsesChildUnitsButRatesTWithoutTheChildTag) {
    AgeGateReset::Set(15, true, false);
    backend->Init();
    EXPECT_EQ(sdk.banners[0]->unit, ids.AdMob_BannerID_Child);
    for (const auto& request :
         {sdk.banners[0]->loads[0], sdk.interstitials[0]->loads[0], sdk.rewarded.loads[0].first}) {
        EXPECT_FALSE(request.tagForChildDirectedTreatment.has_value());
        EXPECT_EQ(request.Extra("max_ad_content_rating"), "T");
    }
}

TEST_F(AdNetworkAdMobTest, InitStartsTheSdkThenAsksForInterstitialRewardedVideoAndBanner) {
    backend->Init();
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"pause_on_background", "initialize " + ids.AdMob_AppID,
                                                   "initialize_applovin"}));
    EXPECT_EQ(sdk.interstitials.size(), 1u);
    EXPECT_EQ(sdk.rewarded.loads.size(), 1u);
    ASSERT_EQ(sdk.banners.size(), 1u);
    EXPECT_EQ(sdk.banners[0]->loads.size(), 1u);

    backend->CreateBanner();  // each game scene start replaces the banner
    // The fake keeps replaced banners in its list, so the old one can still be asked whether it
    // was destroyed.
    ASSERT_EQ(sdk.banners.size(), 2u);
    EXPECT_EQ(sdk.banners[0]->destroys, 1);
}

TEST_F(AdNetworkAdMobTest, ALoadedBannerShowsItselfOutsideTheGameSceneAndOpeningMeasuresIt) {
    backend->Init();
    // The backend asks through the function given in SetUp at each loaded event, so changing the
    // flag between two events is enough.
    inGameScene = true;
    sdk.banners[0]->handlers.loaded();
    EXPECT_EQ(sdk.banners[0]->shows, 0);
    inGameScene = false;
    sdk.banners[0]->handlers.loaded();
    EXPECT_EQ(sdk.banners[0]->shows, 1);

    sdk.bannerHeightPixels = 150.0f;
    sdk.banners[0]->handlers.opening();
    // Differs from the 100 set in SetUp, so it must come from the SDK's measurement when the
    // banner opens.
    EXPECT_EQ(services::AdNetworkAdMob::bannerHeight, 150.0f);
}

TEST_F(AdNetworkAdMobTest, EveryNotificationWritesItsLogLine) {
    backend->Init();
    auto& banner = sdk.banners[0]->handlers;
    auto& interstitial = sdk.interstitials[0]->handlers;
    auto& rewarded = sdk.rewarded.handlers;
    // Handlers without arguments are stored as they are; those that take a message or reward are
    // wrapped so that each row can be fired the same way.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {banner.loaded, "BannerView HandleAdLoaded event received"},
        {[&] { banner.failedToLoad("No fill"); },
         "BannerView HandleFailedToReceiveAd event received with message: No fill"},
        {banner.opening, "BannerView HandleAdOpened event received"},
        {banner.closed, "BannerView HandleAdClosed event received"},
        {banner.leavingApplication, "BannerView HandleAdLeavingApplication event received"},
        {rewarded.loaded, "HandleRewardBasedVideoLoaded event received"},
        {[&] { rewarded.failedToLoad("No fill"); },
         "HandleRewardBasedVideoFailedToLoad event received with message: No fill"},
        {rewarded.opening, "HandleRewardBasedVideoOpened event received"},
        {rewarded.started, "HandleRewardBasedVideoStarted event received"},
        {rewarded.closed, "HandleRewardBasedVideoClosed event received"},
        {[&] {
             rewarded.rewarded({"Reward", 1});
         },
         "HandleRewardBasedVideoRewarded event received"},
        {rewarded.leavingApplication, "HandleRewardBasedVideoLeftApplication event received"},
        {interstitial.loaded, "HandleAdLoaded event received"},
        {[&] { interstitial.failedToLoad("No fill"); },
         "HandleFailedToReceiveAd event received with message: No fill"},
        {interstitial.opening, "HandleAdOpened event received"},
        {interstitial.closed, "HandleAdClosed event received"},
        {interstitial.leavingApplication, "HandleAdLeavingApplication event received"},
    };
    for (const auto& [fire, text] : cases) {
        // A new capture for each row makes the comparison exact: one notification, one line. The
        // rewarded failure also starts another load, which must not log anything.
        LogCapture log;
        fire();
        EXPECT_EQ(log.lines, std::vector<std::string>{"AdMob: " + text});
    }
}

TEST_F(AdNetworkAdMobTest, AFailedRewardedLoadIsRetriedAtOnce) {
    backend->Init();
    LogCapture quiet;
    sdk.rewarded.handlers.failedToLoad("No fill");
    // One load from Init and one retry. The fake only records the second load and does not fail
    // it, so the retry does not repeat.
    EXPECT_EQ(sdk.rewarded.loads.size(), 2u);
}

TEST_F(AdNetworkAdMobTest, GoingAwayDetachesItsHandlersFromTheSdksRewardedVideo) {
    backend->Init();
    ASSERT_TRUE(sdk.rewarded.handlers.closed);
    // The test still holds the SDK, so it outlives the backend. Handlers left in it would later
    // call into a destroyed object.
    backend.reset();
    EXPECT_FALSE(sdk.rewarded.handlers.closed);
}

TEST(AdMobSettingsTest, IdsMustHaveTheStandardFormsAndOnePublisher) {
    // The default settings must pass, so each failure below comes from the one field that is
    // changed.
    EXPECT_TRUE(services::AdMobSettings{}.Validate().ok());
    services::AdMobSettings wrongForm;
    // An ad unit id has a slash between publisher and number; the tilde belongs to app ids.
    wrongForm.AdMob_InterstitialID = "ca-app-pub-3940256099942544~1033173712";
    const auto formError = wrongForm.Validate();
    ASSERT_FALSE(formError.ok());
    // The error has to name the offending field, so a wrong setting can be found from the message.
    EXPECT_NE(formError.error().find("AdMob_InterstitialID"), std::string::npos);

    services::AdMobSettings otherPublisher;
    // Well formed in itself, but its publisher number differs from that of the other ids.
    otherPublisher.AdMob_RewardVideoID_Child = "ca-app-pub-1111111111111111/1712485313";
    const auto publisherError = otherPublisher.Validate();
    ASSERT_FALSE(publisherError.ok());
    EXPECT_NE(publisherError.error().find("AdMob_RewardVideoID_Child"), std::string::npos);

    services::AdMobSettings badApp;
    // The right separator and publisher, but nine digits after the tilde where ten are expected.
    badApp.AdMob_AppID = "ca-app-pub-3940256099942544~334751171";
    EXPECT_FALSE(badApp.Validate().ok());
}

}  // namespace
