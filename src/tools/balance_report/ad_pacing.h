#pragma once

#include <string>
#include <vector>

namespace tools::balance_report {

// How long the parts of a play session take that the bot's runs do not measure. The popup delays
// and the ad lengths are the game's own; the rest is a player's habit.
struct SessionTimes {
    double touchDelay = 0.6;           // scene start to the first touch (the bot's, measured)
    double failPopupDelay = 1.5;       // the result popup after a fatal hit
    double clearPopupDelay = 2.5;      // ... and after the goal
    double resultSeconds = 2.0;        // a glance at the result before "No, Thanks"
    double ratingSeconds = 1.0;        // declining the rating request
    double interstitialSeconds = 3.0;  // until the interstitial may be closed
    double adLoadSeconds = 1.0;        // a requested interstitial is ready after this
    double rewardedSeconds = 5.0;      // a rewarded video watched to its reward
};

// The defaults from the game's constants: popup delays, the local ad network's ad lengths.
SessionTimes GameSessionTimes();

// One level of the session: how long its run takes to the goal.
struct LevelPlay {
    int level = 0;  // saved level number
    double runSeconds = 0.0;
};

enum class AdKind { Interstitial, RewardedOffer, Rating };

struct AdMoment {
    double at = 0.0;  // seconds into the session
    AdKind kind = AdKind::Interstitial;
    std::string cause;  // interstitial: "ResultToLobby" or "Clear"; offer: "revive" or "bonus"
    int level = 0;      // the saved level being played (for a rating request: whose result closed)
    int attempt = 0;    // 1-based attempt of the session
};

struct AdTimeline {
    int failEvery = 0;  // 0: no attempt fails
    std::vector<AdMoment> moments;
    // Session time at which each level of the plan was cleared, in plan order.
    std::vector<double> clearedAt;
    int attempts = 0;
    // Interstitials the counters asked for while none was loaded yet (the game then only requests one).
    int interstitialsNotReady = 0;

    int Count(AdKind kind) const;
    // Interstitials within the first `seconds` of the session.
    int CountBefore(AdKind kind, double seconds) const;
};

// Plays the session through on paper: every level of `plan` in order from a fresh launch, every
// `failEvery`-th attempt failing halfway through its run (0: none fails), with the game's own
// interstitial counters deciding when an interstitial is due, each result popup offering its
// rewarded video, and the rating request when a result closes at the game's rating level.
AdTimeline PlanAdTimeline(const std::vector<LevelPlay>& plan, int failEvery, const SessionTimes& times,
                          bool watchBonusVideos = false);

}  // namespace tools::balance_report
