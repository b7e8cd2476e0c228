/*
 * Checks the rules of playing a sound by name on a player that needs no audio device: which plays
 * are reported, which are dropped and which are logged. The fixture's two callbacks append to
 * played_ and logged_, and the tests compare those lists after a run of calls. A play reaches the
 * listener only if the name is known, the player is not muted and effects are on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/headless_sound_player.h"

using engine::HeadlessSoundPlayer;

namespace {

// A headless player whose plays and log lines are collected for inspection.
class HeadlessPlayer : public ::testing::Test {
protected:
    HeadlessPlayer()
        : player_(engine::SoundBank::Shared(),
                  [this](std::string_view line) { logged_.emplace_back(line); }) {
        player_.SetPlayListener([this](std::string_view clip) { played_.emplace_back(clip); });
    }
    // Both lists stand before player_ because its callbacks write to them: members are built in
    // this order and destroyed in reverse.
    std::vector<std::string> played_;
    std::vector<std::string> logged_;
    HeadlessSoundPlayer player_;
};

}  // namespace

TEST_F(HeadlessPlayer, ReportsEveryPlayIncludingOverlaps) {
    player_.Play("ui_over_get");
    player_.Play("ui_over_get");
    player_.Play("crt_pass_3");
    EXPECT_EQ(played_, (std::vector<std::string>{"ui_over_get", "ui_over_get", "crt_pass_3"}));
    EXPECT_TRUE(logged_.empty());
}

TEST_F(HeadlessPlayer, UnknownNameIsLoggedOncePerNameAndIgnored) {
    player_.Play("crt_pass_8");
    player_.Play("crt_pass_8");
    // Names are case-sensitive: this differs from a real clip only in its capitals.
    player_.Play("Crt_Start");
    player_.SetMuteAll(true);
    player_.Play("no_such_clip");  // still reported while muted, so a typo is not hidden
    EXPECT_TRUE(played_.empty());
    // Four plays but three names, so three lines. The check is fatal because the lines below index
    // into the list.
    ASSERT_EQ(logged_.size(), 3u);
    EXPECT_NE(logged_[0].find("\"crt_pass_8\""), std::string::npos);
    EXPECT_NE(logged_[1].find("\"Crt_Start\""), std::string::npos);
    EXPECT_NE(logged_[2].find("\"no_such_clip\""), std::string::npos);
}

TEST_F(HeadlessPlayer, MuteAndEffectsOffSilencePlays) {
    EXPECT_FALSE(player_.IsMuteAll());
    player_.ToggleMuteAll();
    EXPECT_TRUE(player_.IsMuteAll());
    player_.Play("common_button_touch");
    player_.ToggleMuteAll();
    EXPECT_FALSE(player_.IsMuteAll());
    player_.Play("crt_start");

    player_.SetEffectsEnabled(false);
    player_.Play("crt_dead");
    player_.SetEffectsEnabled(true);
    player_.Play("crt_goal");

    // Muted and effects off together: unmuting alone must not bring effects back.
    player_.SetEffectsEnabled(false);
    player_.SetMuteAll(true);
    player_.SetMuteAll(false);
    player_.Play("eff_explosion");

    // Of five plays, one fell to the mute and two to effects being off. The dropped ones are not
    // kept back and reported later.
    EXPECT_EQ(played_, (std::vector<std::string>{"crt_start", "crt_goal"}));
}

TEST_F(HeadlessPlayer, MusicVolumeStaysInRange) {
    // The first entry spells out std::pair because the list's element type is deduced from it;
    // bare braces alone give nothing to deduce from.
    for (auto [given, kept] : {std::pair{0.0f, 0.0f},
                               {1.0f, 1.0f},
                               {0.25f, 0.25f},
                               {2.0f, 1.0f},
                               {-1.0f, 0.0f},
                               {std::nanf(""), 0.0f}}) {
        player_.SetMusicVolume(given);
        // NaN fails every comparison, so a plain clamp would let it through. It has to end up as
        // 0, and the exact comparison here would catch a NaN that was kept.
        EXPECT_EQ(player_.MusicVolume(), kept) << given;
    }
}

TEST_F(HeadlessPlayer, ClearedListenerHearsNothing) {
    // An empty listener stands for none, so Play must not try to call it.
    player_.SetPlayListener({});
    player_.Play("crt_start");
    EXPECT_TRUE(played_.empty());
}
