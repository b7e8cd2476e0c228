#pragma once

#include <functional>
#include <string_view>

namespace core {

// Decides when an interstitial ad follows a game start or a level clear: every third of each, with the
// play count pulled back when a clear interstitial would otherwise be followed by a play one at once.
// Both counters live in memory only and start at 0 on every launch.
class InterstitialCounters {
public:
    // Texts naming what triggered the interstitial, carried by FB_EVENT_INTERSTITIAL.
    static constexpr std::string_view TRIGGER_PLAY = "ResultToLobby";
    static constexpr std::string_view TRIGGER_CLEAR = "Clear";
    static constexpr int THRESHOLD = 3;

    // Called when an interstitial is due: the owner asks the ad network for it and raises
    // FB_EVENT_INTERSTITIAL with the trigger. The counter still holds 3 during the call.
    using ShowInterstitial = std::function<void(std::string_view trigger)>;

    explicit InterstitialCounters(ShowInterstitial show);

    int GetGamePlayCount() const { return gamePlayCount_; }
    int GetGameClearCount() const { return gameClearCount_; }

    // Stores the value; at exactly 3 an interstitial is due and the counter goes back to 0.
    void SetGamePlayCount(int value);
    // Stores the value; at exactly 3 a play count of 2 becomes 1, an interstitial is due and the
    // counter goes back to 0.
    void SetGameClearCount(int value);

private:
    ShowInterstitial show_;
    int gamePlayCount_ = 0;
    int gameClearCount_ = 0;
};

}  // namespace core
