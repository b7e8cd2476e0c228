#include <gtest/gtest.h>

#include "tools/balance_report/ad_pacing.h"

namespace {

using tools::balance_report::AdKind;
using tools::balance_report::AdMoment;
using tools::balance_report::AdTimeline;
using tools::balance_report::LevelPlay;
using tools::balance_report::PlanAdTimeline;
using tools::balance_report::SessionTimes;

std::vector<LevelPlay> Levels(int count, double runSeconds, int first = 0) {
    std::vector<LevelPlay> plan;
    for (int i = 0; i < count; ++i) plan.push_back({first + i, runSeconds});
    return plan;
}

std::vector<AdMoment> Of(const AdTimeline& timeline, AdKind kind) {
    std::vector<AdMoment> found;
    for (const AdMoment& moment : timeline.moments)
        if (moment.kind == kind) found.push_back(moment);
    return found;
}

// Round figures so that every moment can be worked out by hand: a level cycle is 1 + 10 + 2 + 2 = 15 s.
SessionTimes RoundTimes() {
    SessionTimes times;
    times.touchDelay = 1.0;
    times.failPopupDelay = 1.0;
    times.clearPopupDelay = 2.0;
    times.resultSeconds = 2.0;
    times.ratingSeconds = 1.0;
    times.interstitialSeconds = 3.0;
    times.adLoadSeconds = 1.0;
    return times;
}

TEST(PlanAdTimeline, AStraightRunShowsAnInterstitialEveryThirdStartAndEveryThirdClear) {
    const AdTimeline timeline = PlanAdTimeline(Levels(60, 10.0), 0, RoundTimes());
    const std::vector<AdMoment> ads = Of(timeline, AdKind::Interstitial);
    // Two per three levels: the third start's, then the third clear's (the play count is 0 by then,
    // so it is not pulled back).
    EXPECT_EQ(ads.size(), 40u);
    ASSERT_GE(ads.size(), 2u);
    // Levels 1 and 2 take 15 s each, plus the rating request after the third level's result (+1 s).
    EXPECT_DOUBLE_EQ(ads[0].at, 30.0);
    EXPECT_EQ(ads[0].cause, "ResultToLobby");
    EXPECT_EQ(ads[0].level, 2);
    // The ad (3 s), the touch and the run, then the clear popup.
    EXPECT_DOUBLE_EQ(ads[1].at, 30.0 + 3.0 + 1.0 + 10.0 + 2.0);
    EXPECT_EQ(ads[1].cause, "Clear");
    EXPECT_EQ(ads[1].level, 2);
    EXPECT_EQ(timeline.attempts, 60);
    EXPECT_EQ(timeline.Count(AdKind::RewardedOffer), 60);
    // The rating request follows the result of the third level only (saved level 2, which makes it 3).
    const std::vector<AdMoment> ratings = Of(timeline, AdKind::Rating);
    ASSERT_EQ(ratings.size(), 1u);
    EXPECT_EQ(ratings[0].level, 2);
    EXPECT_EQ(timeline.interstitialsNotReady, 0);
}

TEST(PlanAdTimeline, FailuresCountAsStartsAndAskForTheRatingAgainAtItsLevel) {
    // Every second attempt fails: attempts 1 (level 0 clears), 2 (level 1 fails), 3 (level 1 clears), ...
    const AdTimeline timeline = PlanAdTimeline(Levels(6, 10.0), 2, RoundTimes());
    EXPECT_EQ(timeline.attempts, 11);
    EXPECT_EQ(timeline.clearedAt.size(), 6u);
    int revives = 0;
    for (const AdMoment& moment : Of(timeline, AdKind::RewardedOffer)) revives += moment.cause == "revive";
    EXPECT_EQ(revives, 5);
    // Level 3 (saved) fails once: the rating comes after the clear of level 2 and after that failure.
    EXPECT_EQ(Of(timeline, AdKind::Rating).size(), 2u);
    // 11 starts give three play interstitials; 6 clears two more, the second of which pulls a play
    // count of 2 back to 1 (attempts 9 and 10 then count 2 and 3 ... as the game's counters say).
    const std::vector<AdMoment> ads = Of(timeline, AdKind::Interstitial);
    ASSERT_FALSE(ads.empty());
    EXPECT_EQ(ads.front().attempt, 3);
    EXPECT_EQ(ads.front().cause, "ResultToLobby");
}

TEST(PlanAdTimeline, AnInterstitialDueBeforeTheNextHasLoadedIsOnlyRequested) {
    SessionTimes times = RoundTimes();
    // Loaded at 20 s, shown at 30 s and closed at 33 s; the next is not loaded by the third clear at 46 s.
    times.adLoadSeconds = 20.0;
    const AdTimeline timeline = PlanAdTimeline(Levels(3, 10.0), 0, times);
    EXPECT_EQ(timeline.Count(AdKind::Interstitial), 1);
    EXPECT_EQ(timeline.interstitialsNotReady, 1);
}

}  // namespace
