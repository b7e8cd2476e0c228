/*
 * Checks the two counters that decide when an interstitial is shown, apart from the engine and the
 * ad service. The callback given to the counters records the trigger and the play count at that
 * moment, which reveals whether a counter is adjusted before or after the callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/progress/interstitial_counters.h"

namespace {

class InterstitialCountersTest : public testing::Test {
protected:
    std::vector<std::string> shown;
    std::vector<int> playCountSeen;
    // Declared last so that both lists exist before it. The callback reads counters itself, so it
    // must not run during their construction.
    core::InterstitialCounters counters{[this](std::string_view trigger) {
        shown.emplace_back(trigger);
        playCountSeen.push_back(counters.GetGamePlayCount());
    }};

    void StartGame() { counters.SetGamePlayCount(counters.GetGamePlayCount() + 1); }
    void ClearLevel() { counters.SetGameClearCount(counters.GetGameClearCount() + 1); }
};

// The callback still sees 3, and the reset to 0 follows it; six starts therefore give two
// interstitials.
TEST_F(InterstitialCountersTest, EveryThirdGameStartShowsOneAndTheCounterIsNeverLeftAtThree) {
    for (int i = 0; i < 6; ++i) StartGame();
    EXPECT_EQ(shown, (std::vector<std::string>{"ResultToLobby", "ResultToLobby"}));
    EXPECT_EQ(playCountSeen, (std::vector<int>{3, 3}));
    EXPECT_EQ(counters.GetGamePlayCount(), 0);
}

TEST_F(InterstitialCountersTest, AClearInterstitialAtPlayCountTwoPullsItBackToOne) {
    StartGame();
    StartGame();
    ClearLevel();
    ClearLevel();
    ClearLevel();  // third clear while the play count is 2
    EXPECT_EQ(shown, std::vector<std::string>{"Clear"});
    // For a clear, the play count goes from 2 to 1 before the callback, the opposite order to a
    // game start.
    EXPECT_EQ(playCountSeen, std::vector<int>{1});
    EXPECT_EQ(counters.GetGamePlayCount(), 1);
    EXPECT_EQ(counters.GetGameClearCount(), 0);

    StartGame();  // 2, not 3: no second interstitial right after the clear one
    EXPECT_EQ(shown.size(), 1u);
    StartGame();
    EXPECT_EQ(shown, (std::vector<std::string>{"Clear", "ResultToLobby"}));
}

TEST_F(InterstitialCountersTest, AClearInterstitialLeavesOtherPlayCountsAlone) {
    StartGame();
    for (int i = 0; i < 3; ++i) ClearLevel();
    EXPECT_EQ(shown, std::vector<std::string>{"Clear"});
    EXPECT_EQ(counters.GetGamePlayCount(), 1);
}

// The test is for equality, not for reaching three: setting 4 or 7 directly shows nothing and
// leaves the play count as it was.
TEST_F(InterstitialCountersTest, OnlyExactlyThreeTriggers) {
    counters.SetGamePlayCount(4);
    counters.SetGameClearCount(7);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(counters.GetGamePlayCount(), 4);
}

}  // namespace
