#pragma once

#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace services {

// The AdMob application id and the six ad unit ids of the build. The defaults are AdMob's public
// test ids, which serve test ads only; a published build sets its own in the settings.
struct AdMobSettings {
    std::string AdMob_AppID = "ca-app-pub-3940256099942544~3347511713";
    std::string AdMob_BannerID = "ca-app-pub-3940256099942544/6300978111";
    std::string AdMob_InterstitialID = "ca-app-pub-3940256099942544/1033173712";
    std::string AdMob_RewardVideoID = "ca-app-pub-3940256099942544/5224354917";
    std::string AdMob_BannerID_Child = "ca-app-pub-3940256099942544/2934735716";
    std::string AdMob_InterstitialID_Child = "ca-app-pub-3940256099942544/4411468910";
    std::string AdMob_RewardVideoID_Child = "ca-app-pub-3940256099942544/1712485313";

    // Checked once when the settings load: every id in its standard form and all seven under one
    // publisher. The error names the field.
    engine::Result<void> Validate() const;
};

// "ca-app-pub-" and sixteen digits, then "~" and ten digits.
bool IsAdMobAppIdForm(std::string_view id);
// "ca-app-pub-" and sixteen digits, then "/" and ten digits.
bool IsAdMobUnitIdForm(std::string_view id);

}  // namespace services
