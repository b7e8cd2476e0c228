/*
 * Checks the synthesised sound bank as data, without playing anything: which clips it holds, how
 * loud, long and distinct they are, and whether synthesis is repeatable. Most tests read the
 * shared bank at its default rate through Bank(); the last two synthesise a bank of their own and
 * compare it with the shared one. Measurements such as peak, pitch and similarity come from
 * clip_analysis, mostly on a mono mix of the clip.
 */
#include "engine/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "clip_analysis.h"
#include "engine/base/random.h"

using engine::PcmClip;
using engine::SoundBank;

namespace {

// Every clip name the game asks for: the sound-type catalogue plus the eight pass steps.
const std::array<std::string, 24> GAME_CLIPS{
    "common_button_touch", "common_popup_open", "common_popup_close", "ui_skin_select", "ui_skin_circulate",
    "ui_skin_get",         "ui_skin_get2",      "crt_start",          "crt_dead",       "crt_goal",
    "ui_over_get",         "crt_get_boost",     "crt_dead2",          "ui_over_open",   "ui_over_timer",
    "eff_explosion",       "crt_pass_0",        "crt_pass_1",         "crt_pass_2",     "crt_pass_3",
    "crt_pass_4",          "crt_pass_5",        "crt_pass_6",         "crt_pass_7",
};

// Hands out a reference instead of the pointer, so it relies on the shared bank staying alive
// between calls.
const SoundBank& Bank() {
    return *SoundBank::Shared();
}

}  // namespace

TEST(SoundBank, HasExactlyTheGameClips) {
    // The names in GAME_CLIPS are distinct, so an equal size plus a hit for each name proves that
    // the bank holds no extra clip.
    EXPECT_EQ(Bank().Size(), GAME_CLIPS.size());
    for (const std::string& name : GAME_CLIPS) EXPECT_TRUE(Bank().Has(name)) << name;
    EXPECT_FALSE(Bank().Has("crt_pass_8"));
    EXPECT_EQ(Bank().Find(""), nullptr);
    // Names() is compared as a list, so the order must match as well as the content.
    EXPECT_EQ(SoundBank::NamesOnly()->Names(), Bank().Names())
        << "a headless player must know the same names";
}

TEST(SoundBank, EveryClipIsAudibleUnclippedShortAndSilentAtItsEdges) {
    for (const std::string& name : GAME_CLIPS) {
        SCOPED_TRACE(name);
        const PcmClip* clip = Bank().Find(name);
        ASSERT_NE(clip, nullptr);
        // Also keeps the edge loop below inside the buffer, since it reads eight samples from each
        // end.
        ASSERT_GT(clip->Frames(), 100u);
        EXPECT_EQ(clip->sampleRate, SoundBank::DEFAULT_SAMPLE_RATE);
        EXPECT_LE(clip->Seconds(), 1.25f);

        // In whole numbers the peak must lie between 8193 and 29489, on a scale that ends at
        // 32767.
        const int peak = clip_analysis::PeakSample(*clip);
        EXPECT_GT(peak, 32768 / 4) << "too quiet to hear over the game";
        EXPECT_LT(peak, 32767 * 9 / 10) << "no headroom left for overlapping effects";
        // The peak alone would let a single spike in silence pass; the RMS asks for energy over
        // the whole clip.
        EXPECT_GT(clip_analysis::Rms(*clip), 0.02);

        // A hard edge is a click; both ends must fade to almost nothing.
        constexpr int EDGE = 2 * 4;  // first and last four frames, both channels
        for (int i = 0; i < EDGE; ++i) {
            EXPECT_LT(std::abs(clip->samples[i]), 200) << "start sample " << i;
            EXPECT_LT(std::abs(clip->samples[clip->samples.size() - 1 - i]), 200) << "end sample " << i;
        }
    }
}

TEST(SoundBank, FrequentCuesAreShort) {
    // The roulette ticks every 0.05 s at its fastest; each tick must be over before the next.
    EXPECT_LE(Bank().Find("ui_skin_circulate")->Seconds(), 0.05f);
    for (const char* name :
         {"common_button_touch", "ui_over_get", "ui_over_timer", "crt_pass_0", "crt_pass_7"}) {
        EXPECT_LE(Bank().Find(name)->Seconds(), 0.4f) << name;
    }
}

TEST(SoundBank, ClipsAreDistinct) {
    for (size_t a = 0; a < GAME_CLIPS.size(); ++a) {
        // Find gives null for an unknown name, so dereferencing it here relies on every listed
        // clip being in the bank.
        const auto first = clip_analysis::Mono(*Bank().Find(GAME_CLIPS[a]));
        for (size_t b = a + 1; b < GAME_CLIPS.size(); ++b) {
            const auto second = clip_analysis::Mono(*Bank().Find(GAME_CLIPS[b]));
            // The absolute value makes a strongly negative score fail too: a clip that is another
            // one turned upside down sounds the same. Each pair is compared once, 276 in all for
            // 24 clips.
            EXPECT_LT(std::fabs(clip_analysis::Similarity(first, second)), 0.8)
                << GAME_CLIPS[a] << " sounds like " << GAME_CLIPS[b];
        }
    }
}

TEST(SoundBank, PassScaleRisesOneNoteAtATime) {
    double previous = 0.0;
    for (int step = 0; step < 8; ++step) {
        const std::string name = "crt_pass_" + std::to_string(step);
        const PcmClip& clip = *Bank().Find(name);
        const double pitch =
            clip_analysis::Fundamental(clip_analysis::Mono(clip), clip.sampleRate, 0.03, 0.11);
        EXPECT_GT(pitch, 200.0) << name;
        EXPECT_LT(pitch, 2000.0) << name;
        // The first step has no note below it, and previous is still zero then.
        if (step > 0) {
            // At least a whole tone up, at most a minor third: one scale step, not a leap.
            EXPECT_GT(pitch / previous, std::pow(2.0, 1.5 / 12.0)) << name;
            // The limits leave half a semitone of slack around steps of two and three semitones,
            // as ratios about 1.09 and 1.22. After a note of 440 Hz the next must lie between
            // about 480 and 539 Hz.
            EXPECT_LT(pitch / previous, std::pow(2.0, 3.5 / 12.0)) << name;
        }
        previous = pitch;
    }
}

TEST(SoundBank, SynthesisIsRepeatableAndLeavesTheGameRandomAlone) {
    engine::Random::Seed(99);
    const int expected = engine::Random::Range(0, 1'000'000);
    // Seeding again rewinds the generator, so the draw after synthesis matches the expected one
    // only if synthesis left the generator untouched.
    engine::Random::Seed(99);
    const SoundBank bank = SoundBank::Synthesise();
    EXPECT_EQ(engine::Random::Range(0, 1'000'000), expected) << "synthesis drew from the game's generator";

    // Samples are compared exactly, so even noise in a clip must come from a source that starts
    // the same way each time.
    for (const std::string& name : GAME_CLIPS)
        EXPECT_EQ(bank.Find(name)->samples, Bank().Find(name)->samples) << name;
}

TEST(SoundBank, OtherSampleRatesKeepTheSameSounds) {
    const SoundBank bank = SoundBank::Synthesise(48000);
    EXPECT_EQ(bank.SampleRate(), 48000);
    for (const std::string& name : GAME_CLIPS) {
        const PcmClip& clip = *bank.Find(name);
        EXPECT_EQ(clip.sampleRate, 48000);
        // Where a slow tail crosses the trim level moves a little with the rate; the sound does not.
        EXPECT_NEAR(clip.Seconds() / Bank().Find(name)->Seconds(), 1.0, 0.1) << name;
    }
    const PcmClip& pass = *bank.Find("crt_pass_0");
    const PcmClip& reference = *Bank().Find("crt_pass_0");
    // Each clip is analysed at its own rate. Using one rate for both would shift a pitch by the
    // ratio of the rates and hide or fake a difference.
    EXPECT_NEAR(clip_analysis::Fundamental(clip_analysis::Mono(pass), 48000, 0.03, 0.11),
                clip_analysis::Fundamental(clip_analysis::Mono(reference), reference.sampleRate, 0.03, 0.11),
                5.0);
}
