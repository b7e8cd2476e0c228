/*
 * Simulates a play session on one running clock: each wait, run, popup and ad moves the clock on,
 * and each ad or rating request is noted with the time it appears. Starts and clears are fed to
 * the interstitial counters, which call back into the planner to show an ad or ask for a new load.
 * The counting helpers read the finished list of moments.
 */
#include "tools/balance_report/ad_pacing.h"

#include <algorithm>

#include "core/progress/interstitial_counters.h"
#include "level/game_over_ui.h"
#include "level/game_ui.h"
#include "services/ads/local_ad_network.h"

namespace tools::balance_report {

int AdTimeline::Count(AdKind kind) const {
    return static_cast<int>(
        std::count_if(moments.begin(), moments.end(), [kind](const AdMoment& m) { return m.kind == kind; }));
}

// The bound is exclusive: a moment at exactly `seconds` is not counted.
int AdTimeline::CountBefore(AdKind kind, double seconds) const {
    return static_cast<int>(std::count_if(moments.begin(), moments.end(), [kind, seconds](const AdMoment& m) {
        return m.kind == kind && m.at < seconds;
    }));
}

SessionTimes GameSessionTimes() {
    // Touch delay, result glance and rating time keep the struct's defaults; no game constant is
    // read for them.
    SessionTimes times;
    times.failPopupDelay = level::GameUI::FAIL_POPUP_DELAY;
    times.clearPopupDelay = level::GameUI::CLEAR_POPUP_DELAY;
    const services::mobileads::LocalAdsConfig ads;
    times.interstitialSeconds = ads.interstitialCloseSeconds;
    times.adLoadSeconds = ads.loadSeconds;
    times.rewardedSeconds = ads.rewardedSeconds;
    return times;
}

AdTimeline PlanAdTimeline(const std::vector<LevelPlay>& plan, int failEvery, const SessionTimes& times,
                          bool watchBonusVideos) {
    AdTimeline timeline;
    timeline.failEvery = failEvery;
    double now = 0.0;
    // The ad network asks for an interstitial as it starts; each one closed asks for the next.
    double interstitialReadyAt = times.adLoadSeconds;
    int savedLevel = plan.empty() ? 0 : plan.front().level;
    // The level being played; the saved level is one on from it once the goal is reached.
    int playing = savedLevel;
    int attempt = 0;
    core::InterstitialCounters counters([&](std::string_view trigger) {
        // A trigger that comes too early shows nothing and starts the load again: with a 1 s load,
        // one at 0.6 s moves readiness from 1.0 to 1.6.
        if (now < interstitialReadyAt) {
            ++timeline.interstitialsNotReady;
            interstitialReadyAt = now + times.adLoadSeconds;
            return;
        }
        timeline.moments.push_back({now, AdKind::Interstitial, std::string(trigger), playing, attempt});
        now += times.interstitialSeconds;
        interstitialReadyAt = now + times.adLoadSeconds;
    });
    const auto closeResult = [&] {
        now += times.resultSeconds;
        // After a clear the saved level has already moved on, so the request follows both clearing
        // the level before the rating level and failing on the rating level itself.
        if (savedLevel == level::GameOverUI::RATING_LEVEL) {
            timeline.moments.push_back({now, AdKind::Rating, "rating", playing, attempt});
            now += times.ratingSeconds;
        }
    };

    for (const LevelPlay& play : plan) {
        savedLevel = play.level;
        playing = play.level;
        for (;;) {
            ++attempt;
            // The game scene counts every start, before the first touch.
            counters.SetGamePlayCount(counters.GetGamePlayCount() + 1);
            now += times.touchDelay;
            // Attempts are counted over the whole session, not per level: with 4, attempts 4, 8
            // and 12 fail, and attempt 5 retries the level lost in attempt 4.
            const bool fails = failEvery > 0 && attempt % failEvery == 0;
            if (fails) {
                now += play.runSeconds * 0.5 + times.failPopupDelay;
                timeline.moments.push_back({now, AdKind::RewardedOffer, "revive", playing, attempt});
                closeResult();
                continue;
            }
            now += play.runSeconds;
            ++savedLevel;
            now += times.clearPopupDelay;
            counters.SetGameClearCount(counters.GetGameClearCount() + 1);
            timeline.moments.push_back({now, AdKind::RewardedOffer, "bonus", playing, attempt});
            if (watchBonusVideos) now += times.rewardedSeconds;
            // Taken after the bonus video, if watched, but before the result is closed.
            timeline.clearedAt.push_back(now);
            closeResult();
            break;
        }
    }
    timeline.attempts = attempt;
    return timeline;
}

}  // namespace tools::balance_report
