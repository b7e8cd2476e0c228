#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/app_event_params.h"

namespace level {

// What the seven level app events report, read at the moment the bus event arrives.
struct LevelAnalyticsState {
    std::int32_t level = 0;
    std::int32_t money = 0;
    std::int32_t lastMoney = 0;
    std::int32_t skin = 0;
    std::int32_t skinCount = 0;
    // "YES" once a rewarded ad paid out on this device, "NO" before.
    std::string watchedFlag = "NO";
    services::AppEventPlatform platform;
    // Share of the track reached, from the progress bar.
    float percent = 0.0f;
    // Jewels collected in this level.
    std::int32_t acquiredJewel = 0;
    bool isFirstWatch = true;
};

// Parameter sets of the level events, keys in the order the analytics dashboards expect them.
services::AppEventParams LevelStartedParams(const LevelAnalyticsState& state);
services::AppEventParams LevelFailedParams(const LevelAnalyticsState& state);
services::AppEventParams LevelClearedParams(const LevelAnalyticsState& state);
services::AppEventParams LevelContinuedParams(const LevelAnalyticsState& state);
services::AppEventParams RewardAdWatchedParams(const LevelAnalyticsState& state, const std::string& location);
services::AppEventParams InterstitialAdWatchedParams(const LevelAnalyticsState& state,
                                                     const std::string& location);
services::AppEventParams SkinUnlockParams(const LevelAnalyticsState& state);

}  // namespace level
