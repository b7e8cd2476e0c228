/*
 * Builds the game's effects from nothing but synth voices. Each recipe function sizes a
 * SynthBuffer, mixes voices into it, may run echo or reverb over the result, and ends with Finish,
 * which scales the loudest sample to the given peak. Voice gains therefore set only the balance
 * inside a clip, while the number passed to Finish sets its level against other clips. Echo and
 * reverb work on what is already mixed, so voices have to be added first, and tails need spare
 * time at the end of the buffer. The table at the bottom ties clip names to these functions.
 */
#include "engine/audio/sound_recipes.h"

#include <array>

#include "engine/audio/synth.h"

// The sound design of the game: short, bright and soft-edged, so frequent cues never tire the ear.
// Pitches are MIDI note numbers (60 = middle C); most cues sit in C major so that overlapping
// ones stay consonant.

namespace engine {
namespace {

// With sustain at zero the level has already reached zero once the decay is over. The release
// matters only when a voice's gate closes earlier than attack plus decay.
Envelope Pluck(float decay, float release = 0.03f) {
    return {.attack = 0.003f, .decay = decay, .sustain = 0.0f, .release = release};
}

// A struck note: nothing is sustained, so the decay is its whole tail.
Voice Note(Waveform wave, float start, float midi, float decay, float gain, float pan = 0.0f) {
    const Envelope env = Pluck(decay);
    return {.wave = wave, .start = start, .freq = MidiToHz(midi), .gain = gain, .env = env, .pan = pan};
}

// A bell: a sine with the inharmonic partial that makes it ring rather than beep.
void Bell(SynthBuffer& b, float start, float midi, float decay, float gain, float pan = 0.0f) {
    b.Add(Note(Waveform::Sine, start, midi, decay, gain, pan));
    // The partial dies in 45% of the main tone's time and sits on the opposite side when the bell
    // is panned. For note 79, about 784 Hz, it rings near 2164 Hz, which is no whole multiple and
    // so sounds metallic.
    Voice partial = Note(Waveform::Sine, start, midi, decay * 0.45f, gain * 0.22f, -pan);
    partial.freq *= 2.76f;
    b.Add(partial);
}

// Three layers make the tap: a tone dropping from 1320 to 760 Hz in 45 ms, a faint high triangle
// for brightness, and a few milliseconds of noise for the click of contact.
PcmClip ButtonTouch(int rate, int) {
    SynthBuffer b(rate, 0.12f);
    b.Add({.freq = 1320.0f, .freqEnd = 760.0f, .sweep = 0.045f, .gain = 0.6f, .env = Pluck(0.06f, 0.02f)});
    b.Add(Note(Waveform::Triangle, 0.0f, 96, 0.025f, 0.12f));
    b.Add({.wave = Waveform::Noise, .gain = 0.12f, .env = Pluck(0.006f, 0.004f), .lowPass = 5000.0f});
    return b.Finish(0.5f);
}

// Opening is drawn as upward motion: the tone rises, the noise filter opens and the two notes step
// up from 88 to 95. PopupClose turns all three round, so keep the pair in step when changing one.
PcmClip PopupOpen(int rate, int) {
    SynthBuffer b(rate, 0.55f);
    b.Add({.wave = Waveform::Sine,
           .gate = 0.12f,
           .freq = 380.0f,
           .freqEnd = 780.0f,
           .sweep = 0.12f,
           .gain = 0.5f,
           .env = {.attack = 0.008f, .decay = 0.14f, .sustain = 0.0f, .release = 0.04f}});
    // The gate closes at 0.1 s, before the 0.05 + 0.08 s of attack and decay are done. The level
    // is then (1 - 0.05 / 0.08) squared, about 0.14, and the release fades from there.
    b.Add({.wave = Waveform::Noise,
           .gate = 0.1f,
           .gain = 0.12f,
           .env = {.attack = 0.05f, .decay = 0.08f, .sustain = 0.0f, .release = 0.03f},
           .lowPass = 2500.0f,
           .lowPassEnd = 9000.0f,
           .highPass = 1200.0f});
    b.Add(Note(Waveform::Triangle, 0.08f, 88, 0.2f, 0.22f, -0.3f));
    b.Add(Note(Waveform::Triangle, 0.13f, 95, 0.22f, 0.18f, 0.3f));
    b.Reverb(0.5f, 0.5f, 0.25f);
    return b.Finish(0.55f);
}

PcmClip PopupClose(int rate, int) {
    SynthBuffer b(rate, 0.4f);
    // Gate and release last 0.14 s together, so the 0.13 s sweep gets to 320 Hz just before the
    // voice ends.
    b.Add({.wave = Waveform::Sine,
           .gate = 0.1f,
           .freq = 720.0f,
           .freqEnd = 320.0f,
           .sweep = 0.13f,
           .gain = 0.5f,
           .env = {.attack = 0.005f, .decay = 0.14f, .sustain = 0.0f, .release = 0.04f}});
    b.Add({.wave = Waveform::Noise,
           .gate = 0.08f,
           .gain = 0.1f,
           .env = {.attack = 0.01f, .decay = 0.09f, .sustain = 0.0f, .release = 0.03f},
           .lowPass = 7000.0f,
           .lowPassEnd = 1500.0f,
           .highPass = 800.0f});
    b.Add(Note(Waveform::Triangle, 0.0f, 83, 0.1f, 0.18f, 0.25f));
    b.Add(Note(Waveform::Triangle, 0.06f, 76, 0.14f, 0.18f, -0.25f));
    b.Reverb(0.4f, 0.5f, 0.18f);
    return b.Finish(0.5f);
}

PcmClip SkinSelect(int rate, int) {
    SynthBuffer b(rate, 0.45f);
    // Two notes a fifth apart, 79 then 86, each doubled by a quieter sine an octave higher.
    for (auto [start, midi] : {std::pair{0.0f, 79.0f}, std::pair{0.06f, 86.0f}}) {
        Voice square = Note(Waveform::Square, start, midi, 0.12f, 0.22f);
        // A narrow pulse sounds thinner and more like a game console than an even square; the
        // low-pass below takes off its harsh top.
        square.duty = 0.25f;
        square.lowPass = 5000.0f;
        b.Add(square);
        b.Add(Note(Waveform::Sine, start, midi + 12.0f, 0.08f, 0.15f));
    }
    b.Echo(0.09f, 0.3f, 0.3f);
    return b.Finish(0.5f);
}

PcmClip SkinCirculate(int rate, int) {
    // Plays as often as every 0.05 s during the roulette, so it must be over before the next tick.
    SynthBuffer b(rate, 0.045f);
    // Attack, decay and release come to 0.003 + 0.028 + 0.008 = 0.039 s, which fits the 0.045 s
    // buffer. A longer envelope would be cut off by the buffer's end.
    b.Add({.freq = 2100.0f, .freqEnd = 1500.0f, .sweep = 0.015f, .gain = 0.5f, .env = Pluck(0.028f, 0.008f)});
    b.Add({.wave = Waveform::Noise, .gain = 0.18f, .env = Pluck(0.006f, 0.003f), .highPass = 3000.0f});
    return b.Finish(0.42f);
}

// A rising C major arpeggio whose final note is held with vibrato. That note starts at 4 * 0.055 =
// 0.22 s and lasts 0.3 + 0.25 s, so it ends at 0.77 s and leaves 0.18 s of buffer for the reverb
// tail.
PcmClip SkinGet(int rate, int) {
    SynthBuffer b(rate, 0.95f);
    constexpr std::array<float, 5> ARPEGGIO{72, 76, 79, 84, 88};
    for (size_t i = 0; i < ARPEGGIO.size(); ++i) {
        const float start = 0.055f * static_cast<float>(i);
        const bool last = i + 1 == ARPEGGIO.size();
        Voice lead{
            .wave = Waveform::Square,
            .start = start,
            .gate = last ? 0.3f : 0.05f,
            .freq = MidiToHz(ARPEGGIO[i]),
            .gain = 0.2f,
            .env = {.attack = 0.004f, .decay = 0.06f, .sustain = 0.6f, .release = last ? 0.25f : 0.05f},
            .vibratoHz = last ? 6.0f : 0.0f,
            .vibratoCents = last ? 18.0f : 0.0f,
            .lowPass = 6000.0f};
        b.Add(lead);
        // A triangle an octave below gives the thin square some body; under the last note it is
        // stretched to match the longer hold.
        b.Add(Note(Waveform::Triangle, start, ARPEGGIO[i] - 12.0f, last ? 0.5f : 0.12f, 0.25f));
    }
    b.Reverb(0.55f, 0.4f, 0.3f);
    return b.Finish(0.6f);
}

PcmClip SkinGet2(int rate, int) {
    // Layered over ui_skin_get: a twinkle of high bells above the arpeggio, not a second melody.
    SynthBuffer b(rate, 0.95f);
    // The order jumps up and down on purpose: a steady climb would be heard as a tune competing
    // with the arpeggio.
    constexpr std::array<float, 6> TWINKLE{96, 91, 100, 98, 93, 103};
    for (size_t i = 0; i < TWINKLE.size(); ++i) {
        const float pan = (i % 2 == 0) ? -0.6f : 0.6f;
        // Bells enter every 45 ms, the last at 0.03 + 5 * 0.045 = 0.255 s. They alternate sides,
        // and as Bell mirrors its partial, each one still reaches both ears.
        Bell(b, 0.03f + 0.045f * static_cast<float>(i), TWINKLE[i], 0.22f, 0.22f, pan);
    }
    b.Add({.wave = Waveform::Noise,
           .gate = 0.25f,
           .gain = 0.06f,
           .env = {.attack = 0.05f, .decay = 0.25f, .sustain = 0.0f, .release = 0.1f},
           .highPass = 7000.0f});
    b.Echo(0.11f, 0.35f, 0.35f);
    // The peak is lower than SkinGet's 0.6, which keeps this layer behind the arpeggio when both
    // play.
    return b.Finish(0.45f);
}

PcmClip CharacterStart(int rate, int) {
    SynthBuffer b(rate, 0.5f);
    b.Add({.wave = Waveform::Noise,
           .gate = 0.18f,
           .gain = 0.22f,
           .env = {.attack = 0.12f, .decay = 0.1f, .sustain = 0.0f, .release = 0.05f},
           .lowPass = 800.0f,
           .lowPassEnd = 9000.0f,
           .highPass = 300.0f});
    b.Add({.wave = Waveform::Square,
           .gate = 0.16f,
           .freq = 220.0f,
           .freqEnd = 880.0f,
           .sweep = 0.2f,
           .gain = 0.22f,
           .env = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.2f, .release = 0.04f},
           .lowPass = 2500.0f});
    // This voice climbs from 440 to 1320 Hz while the square goes from 220 to 880 Hz. They begin
    // an octave apart and finish a fifth apart, so the interval tightens as the pitch rises.
    b.Add({.gate = 0.16f,
           .freq = 440.0f,
           .freqEnd = 1320.0f,
           .sweep = 0.2f,
           .gain = 0.3f,
           .env = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.3f, .release = 0.04f}});
    b.Add(Note(Waveform::Triangle, 0.2f, 79, 0.18f, 0.3f, -0.2f));
    b.Add(Note(Waveform::Triangle, 0.2f, 84, 0.2f, 0.3f, 0.2f));
    b.Reverb(0.4f, 0.5f, 0.15f);
    return b.Finish(0.6f);
}

PcmClip CharacterDead(int rate, int) {
    // Also heard when a boosted runner smashes a wall, so it is a punchy bonk, not a sad cue.
    SynthBuffer b(rate, 0.45f);
    // The fast drop from 190 to 45 Hz is the weight of the hit; the noise and the filtered square
    // add the crack and the knock on top.
    b.Add({.freq = 190.0f, .freqEnd = 45.0f, .sweep = 0.22f, .gain = 0.8f, .env = Pluck(0.28f, 0.04f)});
    b.Add({.wave = Waveform::Noise,
           .gain = 0.5f,
           .env = Pluck(0.2f, 0.04f),
           .lowPass = 3500.0f,
           .lowPassEnd = 300.0f,
           .seed = 77u});
    b.Add({.wave = Waveform::Square,
           .freq = 130.0f,
           .freqEnd = 60.0f,
           .gain = 0.2f,
           .env = Pluck(0.12f, 0.03f),
           .lowPass = 900.0f});
    // Removes the offset and rumble below the 45 Hz end of the sweep, which would otherwise use up
    // part of the peak that Finish scales to.
    b.HighPass(30.0f);
    return b.Finish(0.75f);
}

// Four horn notes sink by semitones from 67 to 64. The last begins at 0.45 s, is held for 0.3 s
// and sags a further one and a half semitones under a wide vibrato.
PcmClip CharacterDead2(int rate, int) {
    SynthBuffer b(rate, 0.95f);
    constexpr std::array<float, 4> FALL{67, 66, 65, 64};
    for (size_t i = 0; i < FALL.size(); ++i) {
        const bool last = i + 1 == FALL.size();
        const float start = 0.15f * static_cast<float>(i);
        // A freqEnd of zero tells Add to hold the pitch, so the first three notes stay level and
        // only the last one bends.
        Voice horn{.wave = Waveform::Square,
                   .start = start,
                   .gate = last ? 0.3f : 0.11f,
                   .freq = MidiToHz(FALL[i]),
                   .freqEnd = last ? MidiToHz(FALL[i] - 1.5f) : 0.0f,
                   .gain = 0.3f,
                   .env = {.attack = 0.015f, .decay = 0.05f, .sustain = 0.7f, .release = 0.05f},
                   .vibratoHz = last ? 6.0f : 0.0f,
                   .vibratoCents = last ? 30.0f : 0.0f,
                   .duty = 0.4f,
                   .lowPass = 1800.0f};
        b.Add(horn);
        // Copying the horn keeps start, bend and vibrato identical, so the two waves move as one
        // instrument. A lowPass of zero then switches the filter off for the softer triangle.
        Voice body = horn;
        body.wave = Waveform::Triangle;
        body.gain = 0.3f;
        body.lowPass = 0.0f;
        b.Add(body);
    }
    b.Reverb(0.4f, 0.5f, 0.15f);
    return b.Finish(0.45f);
}

PcmClip CharacterGoal(int rate, int) {
    SynthBuffer b(rate, 1.2f);
    constexpr std::array<float, 4> RUN{67, 72, 76, 79};
    for (size_t i = 0; i < RUN.size(); ++i) {
        const float start = 0.07f * static_cast<float>(i);
        Voice lead = Note(Waveform::Square, start, RUN[i], 0.1f, 0.18f);
        lead.duty = 0.3f;
        lead.lowPass = 4000.0f;
        b.Add(lead);
        b.Add(Note(Waveform::Triangle, start, RUN[i], 0.12f, 0.2f));
    }
    constexpr std::array<float, 4> CHORD{72, 76, 79, 84};
    for (size_t i = 0; i < CHORD.size(); ++i) {
        // The four chord notes spread evenly over the stereo field at -0.45, -0.15, 0.15 and 0.45.
        // The triangle copy of each goes to the mirrored place, so no note hangs on one side. The
        // chord ends at 0.3 + 0.35 + 0.3 = 0.95 s, leaving 0.25 s for reverb.
        const float pan = -0.45f + 0.3f * static_cast<float>(i);
        b.Add({.wave = Waveform::Square,
               .start = 0.3f,
               .gate = 0.35f,
               .freq = MidiToHz(CHORD[i]),
               .gain = 0.1f,
               .env = {.attack = 0.006f, .decay = 0.15f, .sustain = 0.55f, .release = 0.3f},
               .pan = pan,
               .vibratoHz = 5.5f,
               .vibratoCents = 12.0f,
               .duty = 0.3f,
               .lowPass = 3500.0f});
        b.Add({.wave = Waveform::Triangle,
               .start = 0.3f,
               .gate = 0.35f,
               .freq = MidiToHz(CHORD[i]),
               .gain = 0.14f,
               .env = {.attack = 0.006f, .decay = 0.15f, .sustain = 0.6f, .release = 0.3f},
               .pan = -pan});
    }
    b.Reverb(0.6f, 0.4f, 0.3f);
    return b.Finish(0.6f);
}

PcmClip JewelGet(int rate, int) {
    // The classic two-step coin: a short B then a ringing E a fourth above.
    SynthBuffer b(rate, 0.36f);
    Voice first = Note(Waveform::Square, 0.0f, 83, 0.05f, 0.22f);
    // Note gives a plain pluck, so gate and sustain are raised here to hold the first step at 0.6
    // until the second enters at the same 0.055 s. Its short release then overlaps the new note
    // and hides the join.
    first.gate = 0.055f;
    first.env.sustain = 0.6f;
    first.lowPass = 7000.0f;
    b.Add(first);
    Voice second = Note(Waveform::Square, 0.055f, 88, 0.22f, 0.22f);
    second.lowPass = 7000.0f;
    b.Add(second);
    // A faint sine an octave above the second step adds the metallic glint.
    b.Add(Note(Waveform::Sine, 0.055f, 100, 0.12f, 0.1f));
    b.Echo(0.07f, 0.2f, 0.15f);
    return b.Finish(0.5f);
}

// Six blips climb two octaves at 35 ms intervals, the last starting at 0.175 s, while a wobbling
// tone and an opening noise sweep push upwards beneath them.
PcmClip GetBoost(int rate, int) {
    SynthBuffer b(rate, 0.6f);
    constexpr std::array<float, 6> RISE{72, 79, 84, 88, 91, 96};
    for (size_t i = 0; i < RISE.size(); ++i) {
        Voice blip = Note(Waveform::Square, 0.035f * static_cast<float>(i), RISE[i], 0.08f, 0.16f,
                          (i % 2 == 0) ? -0.3f : 0.3f);
        blip.duty = 0.25f;
        blip.lowPass = 6000.0f;
        b.Add(blip);
    }
    // The tone sounds for 0.25 + 0.12 = 0.37 s, so its 0.3 s sweep arrives at 1500 Hz during the
    // release and the pitch stays there while it fades.
    b.Add({.gate = 0.25f,
           .freq = 300.0f,
           .freqEnd = 1500.0f,
           .sweep = 0.3f,
           .gain = 0.3f,
           .env = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.6f, .release = 0.12f},
           .vibratoHz = 12.0f,
           .vibratoCents = 50.0f});
    // The filter glide is spread over gate and release, 0.35 s in all, but the envelope is already
    // at zero after 0.25 s. What is heard therefore stops near 6300 Hz, well before the 10000 Hz
    // end value.
    b.Add({.wave = Waveform::Noise,
           .gate = 0.25f,
           .gain = 0.16f,
           .env = {.attack = 0.1f, .decay = 0.15f, .sustain = 0.0f, .release = 0.1f},
           .lowPass = 2000.0f,
           .lowPassEnd = 10000.0f,
           .highPass = 500.0f,
           .seed = 4242u});
    b.Reverb(0.45f, 0.5f, 0.2f);
    return b.Finish(0.6f);
}

PcmClip OverOpen(int rate, int) {
    SynthBuffer b(rate, 0.8f);
    b.Add({.gate = 0.08f,
           .freq = 300.0f,
           .freqEnd = 600.0f,
           .gain = 0.15f,
           .env = {.attack = 0.02f, .decay = 0.08f, .sustain = 0.0f, .release = 0.05f}});
    // Three bells 40 ms apart stack a fifth and then a fourth, 79, 86 and 91, each quieter than
    // the one before, over a soft rising tone.
    Bell(b, 0.02f, 79, 0.45f, 0.3f, -0.2f);
    Bell(b, 0.06f, 86, 0.45f, 0.25f, 0.2f);
    Bell(b, 0.1f, 91, 0.4f, 0.18f, 0.0f);
    b.Reverb(0.55f, 0.4f, 0.3f);
    return b.Finish(0.5f);
}

PcmClip OverTimer(int rate, int) {
    // A wooden clock tock: lower and rounder than the roulette tick.
    SynthBuffer b(rate, 0.12f);
    // Pitched at 980 to 760 Hz, against 2100 to 1500 Hz for the roulette tick, and with about
    // twice the decay.
    b.Add({.freq = 980.0f, .freqEnd = 760.0f, .sweep = 0.02f, .gain = 0.55f, .env = Pluck(0.06f, 0.02f)});
    b.Add(Note(Waveform::Triangle, 0.0f, 95, 0.02f, 0.12f));
    b.Add({.wave = Waveform::Noise, .gain = 0.1f, .env = Pluck(0.005f, 0.003f), .lowPass = 2500.0f});
    return b.Finish(0.45f);
}

PcmClip Explosion(int rate, int) {
    // A celebratory confetti pop: a soft boom with crackles, not a war sound.
    SynthBuffer b(rate, 0.8f);
    // Closing the low-pass from 8000 to 300 Hz turns a bright burst into a dull rumble as it
    // fades.
    b.Add({.wave = Waveform::Noise,
           .gain = 0.7f,
           .env = Pluck(0.45f, 0.05f),
           .lowPass = 8000.0f,
           .lowPassEnd = 300.0f,
           .seed = 1234u});
    b.Add({.freq = 120.0f, .freqEnd = 40.0f, .sweep = 0.3f, .gain = 0.6f, .env = Pluck(0.35f, 0.05f)});
    // Uneven gaps and alternating sides make the pops sound scattered instead of rhythmic.
    constexpr std::array<float, 4> CRACKLES{0.07f, 0.12f, 0.19f, 0.26f};
    for (size_t i = 0; i < CRACKLES.size(); ++i) {
        // Each crackle takes its own seed, 99 to 102. With a shared seed the noise would repeat
        // sample for sample and the pops would sound like copies.
        b.Add({.wave = Waveform::Noise,
               .start = CRACKLES[i],
               .gain = 0.25f,
               .env = Pluck(0.02f, 0.01f),
               .pan = (i % 2 == 0) ? -0.5f : 0.5f,
               .highPass = 3000.0f,
               .seed = 99u + static_cast<uint32_t>(i)});
    }
    Bell(b, 0.1f, 96, 0.3f, 0.12f, 0.3f);
    b.HighPass(30.0f);
    b.Reverb(0.5f, 0.5f, 0.25f);
    return b.Finish(0.7f);
}

PcmClip Pass(int rate, int step) {
    // Major pentatonic from C5: consecutive passes climb it, and any two steps sound well together.
    constexpr std::array<float, PASS_SCALE_STEPS> SCALE{72, 74, 76, 79, 81, 84, 86, 88};
    // Steps past the top wrap round: 0 gives note 72, 7 gives 88, and 8 would give 72 again.
    const float midi = SCALE[static_cast<size_t>(step) % SCALE.size()];
    SynthBuffer b(rate, 0.34f);
    Voice tone = Note(Waveform::Triangle, 0.0f, midi, 0.16f, 0.45f);
    // The note starts a semitone flat and slides up to pitch within 20 ms, a small scoop that
    // softens the attack. This replaces the steady frequency set by Note.
    tone.freq = MidiToHz(midi - 1.0f);
    tone.freqEnd = MidiToHz(midi);
    tone.sweep = 0.02f;
    b.Add(tone);
    b.Add(Note(Waveform::Sine, 0.0f, midi + 12.0f, 0.09f, 0.12f));
    // A breath of filtered noise under the attack; the seed depends on the step, so neighbouring
    // clips do not share the same hiss.
    b.Add({.wave = Waveform::Noise,
           .gate = 0.05f,
           .gain = 0.06f,
           .env = {.attack = 0.02f, .decay = 0.05f, .sustain = 0.0f, .release = 0.02f},
           .lowPass = 6000.0f,
           .highPass = 2000.0f,
           .seed = 31u + static_cast<uint32_t>(step)});
    b.Echo(0.08f, 0.2f, 0.15f);
    return b.Finish(0.55f);
}

// Names here are the keys that Play looks up, and they must be unique. The array size has to
// follow the rows: with too few rows the rest would be entries with a null render function, which
// Synthesise would call. The pass rows must also run from 0 to PASS_SCALE_STEPS - 1.
constexpr std::array<SoundRecipe, 24> RECIPES{{
    {"common_button_touch", ButtonTouch},
    {"common_popup_open", PopupOpen},
    {"common_popup_close", PopupClose},
    {"ui_skin_select", SkinSelect},
    {"ui_skin_circulate", SkinCirculate},
    {"ui_skin_get", SkinGet},
    {"ui_skin_get2", SkinGet2},
    {"crt_start", CharacterStart},
    {"crt_dead", CharacterDead},
    {"crt_goal", CharacterGoal},
    {"ui_over_get", JewelGet},
    {"crt_get_boost", GetBoost},
    {"crt_dead2", CharacterDead2},
    {"ui_over_open", OverOpen},
    {"ui_over_timer", OverTimer},
    {"eff_explosion", Explosion},
    {"crt_pass_0", Pass, 0},
    {"crt_pass_1", Pass, 1},
    {"crt_pass_2", Pass, 2},
    {"crt_pass_3", Pass, 3},
    {"crt_pass_4", Pass, 4},
    {"crt_pass_5", Pass, 5},
    {"crt_pass_6", Pass, 6},
    {"crt_pass_7", Pass, 7},
}};

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const SoundRecipe> SoundRecipes() {
    return RECIPES;
}

}  // namespace engine
