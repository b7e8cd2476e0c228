/*
 * Turns a LevelAnalyticsState snapshot into the parameter set of one app event. The builders read
 * nothing but their arguments and the constants below: they chain Set calls on a fresh object and
 * return it, leaving the sending to the caller. The key sequence differs between events
 * (HAS_AD_FREE comes before the skin keys on failure but after them on clearing), so a shared
 * helper for the common keys would reorder some sets.
 */
#include "level/level_analytics.h"

namespace level {
namespace {

using PARAM = services::FBAppEvent::PARAM;

// Nobody can buy ad removal yet, so every event says so.
constexpr const char* NO_AD_FREE = "NO";
constexpr const char* JEWEL = "JEWEL";

}  // namespace

// The balance before the level is the current `money` here, whereas the failed and cleared events
// take it from `lastMoney`.
services::AppEventParams LevelStartedParams(const LevelAnalyticsState& state) {
    services::AppEventParams params;
    params.Set(PARAM::LEVEL_NUMBER, state.level)
        .Set(PARAM::PLAYER_JEWEL_AMOUNT_BEFORE, state.money)
        .Set(PARAM::HAS_AD_FREE, NO_AD_FREE)
        .Set(PARAM::HAD_EVER_WATCHED_REWARD_AD, state.watchedFlag)
        .Set(PARAM::SKIN_NUMBER, state.skin)
        .Set(PARAM::SKIN_COUNT, state.skinCount)
        .Set(PARAM::PLATFORM, state.platform);
    return params;
}

// Reports how far the run got through `percent`, with no reward keys and no balance afterwards.
services::AppEventParams LevelFailedParams(const LevelAnalyticsState& state) {
    services::AppEventParams params;
    params.Set(PARAM::LEVEL_NUMBER, state.level)
        .Set(PARAM::ACQUIRED_JEWEL, state.acquiredJewel)
        .Set(PARAM::PLAYER_REACHED_LOC, state.percent)
        .Set(PARAM::PLAYER_JEWEL_AMOUNT_BEFORE, state.lastMoney)
        .Set(PARAM::HAS_AD_FREE, NO_AD_FREE)
        .Set(PARAM::HAD_EVER_WATCHED_REWARD_AD, state.watchedFlag)
        .Set(PARAM::SKIN_NUMBER, state.skin)
        .Set(PARAM::SKIN_COUNT, state.skinCount)
        .Set(PARAM::PLATFORM, state.platform);
    return params;
}

// `acquiredJewel` goes out twice, as the jewels collected and as the reward. The balances come
// from separate fields: with `lastMoney` 120 and 30 jewels, the set reads 120, 30, 150 only if
// `money` already includes the jewels when the snapshot is taken.
services::AppEventParams LevelClearedParams(const LevelAnalyticsState& state) {
    services::AppEventParams params;
    params.Set(PARAM::LEVEL_NUMBER, state.level)
        .Set(PARAM::ACQUIRED_JEWEL, state.acquiredJewel)
        .Set(PARAM::REWARD_TYPE, JEWEL)
        .Set(PARAM::REWARD_AMOUNT, state.acquiredJewel)
        .Set(PARAM::PLAYER_JEWEL_AMOUNT_BEFORE, state.lastMoney)
        .Set(PARAM::PLAYER_JEWEL_AMOUNT_AFTER, state.money)
        .Set(PARAM::HAD_EVER_WATCHED_REWARD_AD, state.watchedFlag)
        .Set(PARAM::SKIN_NUMBER, state.skin)
        .Set(PARAM::SKIN_COUNT, state.skinCount)
        .Set(PARAM::HAS_AD_FREE, NO_AD_FREE)
        .Set(PARAM::PLATFORM, state.platform);
    return params;
}

services::AppEventParams LevelContinuedParams(const LevelAnalyticsState& state) {
    services::AppEventParams params;
    params.Set(PARAM::LEVEL_NUMBER, state.level)
        .Set(PARAM::ACQUIRED_JEWEL, state.acquiredJewel)
        .Set(PARAM::HAS_AD_FREE, NO_AD_FREE)
        .Set(PARAM::HAD_EVER_WATCHED_REWARD_AD, state.watchedFlag)
        .Set(PARAM::PLAYER_REACHED_LOC, state.percent)
        .Set(PARAM::PLATFORM, state.platform);
    return params;
}

// The amount is the balance difference, not `acquiredJewel`: `lastMoney` 120 and `money` 170
// report 50. The snapshot therefore has to be taken after the payout and while `lastMoney` still
// holds the old balance; if both are equal, the reward reads 0.
services::AppEventParams RewardAdWatchedParams(const LevelAnalyticsState& state,
                                               const std::string& location) {
    services::AppEventParams params;
    params.Set(PARAM::LEVEL_NUMBER, state.level)
        .Set(PARAM::REWARD_TYPE, JEWEL)
        .Set(PARAM::REWARD_AMOUNT, state.money - state.lastMoney)
        .Set(PARAM::PLAYER_JEWEL_AMOUNT_BEFORE, state.lastMoney)
        .Set(PARAM::PLAYER_JEWEL_AMOUNT_AFTER, state.money)
        .Set(PARAM::SKIN_COUNT, state.skinCount)
        .Set(PARAM::HAS_AD_FREE, NO_AD_FREE)
        .Set(PARAM::HAD_EVER_WATCHED_REWARD_AD, state.watchedFlag)
        .Set(PARAM::PLATFORM, state.platform)
        .Set(PARAM::IS_FIRST_TIME_WATCHED, state.isFirstWatch)
        .Set(PARAM::REWARD_AD_LOCATION, location);
    return params;
}

// Carries no jewel, skin or watched-flag keys, so only `level` and `platform` matter in the
// snapshot.
services::AppEventParams InterstitialAdWatchedParams(const LevelAnalyticsState& state,
                                                     const std::string& location) {
    services::AppEventParams params;
    params.Set(PARAM::LEVEL_NUMBER, state.level)
        .Set(PARAM::HAS_AD_FREE, NO_AD_FREE)
        .Set(PARAM::PLATFORM, state.platform)
        .Set(PARAM::INTERSTITIAL_AD_LOCATION, location);
    return params;
}

// The change in jewels has no key of its own; it shows only as the gap between the two balances.
services::AppEventParams SkinUnlockParams(const LevelAnalyticsState& state) {
    services::AppEventParams params;
    params.Set(PARAM::LEVEL_NUMBER, state.level)
        .Set(PARAM::PLAYER_JEWEL_AMOUNT_BEFORE, state.lastMoney)
        .Set(PARAM::PLAYER_JEWEL_AMOUNT_AFTER, state.money)
        .Set(PARAM::SKIN_NUMBER, state.skin)
        .Set(PARAM::SKIN_COUNT, state.skinCount)
        .Set(PARAM::HAS_AD_FREE, NO_AD_FREE)
        .Set(PARAM::HAD_EVER_WATCHED_REWARD_AD, state.watchedFlag)
        .Set(PARAM::PLATFORM, state.platform);
    return params;
}

}  // namespace level
