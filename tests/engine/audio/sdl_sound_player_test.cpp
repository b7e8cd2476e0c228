/*
 * Drives the SDL sound player on the dummy driver and checks it through its play reports, log
 * lines and count of playing clips. The fixture opens a new player over the shared bank for each
 * test and collects its log lines in logged_. Just one device can be open at a time, so a player
 * must be destroyed before the next one opens: the fixture's goes with its test, and the tests
 * that open their own player without the fixture keep it in a local scope.
 */
#include "engine/audio/sdl_sound_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using engine::SdlSoundPlayer;

namespace {

// Opens the real mixer on SDL's dummy driver, which needs no sound hardware.
class SdlPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment. This must come before
        // Open, which picks the driver.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto opened = SdlSoundPlayer::Open(engine::SoundBank::Shared(),
                                           [this](std::string_view line) { logged_.emplace_back(line); });
        // A fatal failure in SetUp skips the test body, so the tests can use player_ without a
        // null check.
        ASSERT_TRUE(opened) << opened.error();
        player_ = std::move(*opened);
    }
    // Declared before player_ and so destroyed after it: the log callback writes here for as long
    // as the player lives.
    std::vector<std::string> logged_;
    std::unique_ptr<SdlSoundPlayer> player_;
};

// The longest clip, so that it is still sounding when the test looks.
constexpr const char* LONG_CLIP = "crt_goal";

}  // namespace

TEST_F(SdlPlayer, PlaysEveryClipReportsItAndStopsThemAll) {
    std::vector<std::string> played;
    player_->SetPlayListener([&played](std::string_view clip) { played.emplace_back(clip); });
    for (const std::string& name : player_->Bank().Names()) player_->Play(name);
    // The listener refers to the local vector, while the player lives on until the fixture is torn
    // down.
    player_->SetPlayListener({});
    EXPECT_TRUE(logged_.empty()) << logged_.front();
    EXPECT_EQ(played, player_->Bank().Names());
    // No exact count: short clips may have ended by now, and there may be more clips than
    // channels.
    EXPECT_GT(player_->PlayingCount(), 0);
    player_->StopAllEffects();
    EXPECT_EQ(player_->PlayingCount(), 0);
}

TEST_F(SdlPlayer, OverlapBeyondTheChannelsStealsTheOldest) {
    for (int i = 0; i < SdlSoundPlayer::CHANNELS + 6; ++i) player_->Play(LONG_CLIP);
    EXPECT_EQ(player_->PlayingCount(), SdlSoundPlayer::CHANNELS);
    EXPECT_TRUE(logged_.empty());
}

TEST_F(SdlPlayer, MutedOrEffectsOffStartsNothing) {
    player_->SetMuteAll(true);
    player_->Play(LONG_CLIP);
    player_->SetMuteAll(false);
    player_->SetEffectsEnabled(false);
    player_->Play(LONG_CLIP);
    EXPECT_EQ(player_->PlayingCount(), 0);
    player_->SetEffectsEnabled(true);
    // Music volume must not reach effects, so the next play still counts.
    player_->SetMusicVolume(0.0f);
    player_->Play(LONG_CLIP);
    EXPECT_EQ(player_->PlayingCount(), 1);
}

TEST_F(SdlPlayer, OnlyOneDeviceAtATimeAndItReopensAfterClosing) {
    auto second = SdlSoundPlayer::Open();
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("already open"), std::string::npos);
    player_.reset();
    auto again = SdlSoundPlayer::Open();
    ASSERT_TRUE(again) << again.error();
    (*again)->Play(LONG_CLIP);
    EXPECT_EQ((*again)->PlayingCount(), 1);
}

TEST_F(SdlPlayer, UnknownNameIsLoggedOnce) {
    player_->Play("crt_pass_9");
    player_->Play("crt_pass_9");
    EXPECT_EQ(logged_.size(), 1u);
    EXPECT_EQ(player_->PlayingCount(), 0);
}

// No fixture here: its open player would make Open fail for the wrong reason.
TEST(SdlPlayerOpen, RefusesABankWithoutSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto opened = SdlSoundPlayer::Open(engine::SoundBank::NamesOnly());
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("no sound"), std::string::npos);
    auto reopened = SdlSoundPlayer::Open();  // the failed attempt left the device closed
    EXPECT_TRUE(reopened) << reopened.error();
}

TEST(SdlPlayerInBackground, PlaysOnceTheWorkerHasLoadedAndClosesCleanlyWhileItWorks) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    {
        // Closed at once, while the worker may still be loading into the device.
        auto opened = SdlSoundPlayer::OpenSynthesisingInBackground();
        ASSERT_TRUE(opened) << opened.error();
    }
    // Declared before the player so that it outlives the callback that writes to it.
    std::vector<std::string> logged;
    auto opened = SdlSoundPlayer::OpenSynthesisingInBackground(
        [&logged](std::string_view line) { logged.emplace_back(line); });
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ((*opened)->Bank().Names(), engine::SoundBank::Shared()->Names());
    (*opened)->Play(LONG_CLIP);
    // Nothing waits for the worker between opening and this check, so a clip asked for early must
    // still count as playing.
    EXPECT_EQ((*opened)->PlayingCount(), 1);
    EXPECT_TRUE(logged.empty()) << logged.front();
}
