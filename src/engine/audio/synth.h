#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/pcm_clip.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

// Attack and release are linear-ish ramps; decay falls from full level to sustain. All in seconds.
struct Envelope {
    float attack = 0.004f;
    float decay = 0.08f;
    float sustain = 0.0f;
    float release = 0.04f;
};

// One oscillator note inside a clip. Designated initialisers read best: {.wave = ..., .freq = ...}.
struct Voice {
    Waveform wave = Waveform::Sine;
    float start = 0.0f;    // seconds from the clip's start
    float gate = 0.0f;     // seconds held before the release begins; 0 holds through attack and decay
    float freq = 440.0f;   // Hz; ignored by noise
    float freqEnd = 0.0f;  // Hz reached after `sweep` seconds (exponential glide); 0 keeps the pitch
    float sweep = 0.0f;    // glide length; 0 glides over the whole note
    float gain = 0.5f;
    Envelope env{};
    float pan = 0.0f;  // -1 left .. +1 right, equal power
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float duty = 0.5f;            // square only
    float lowPass = 0.0f;         // Hz of a one-pole low-pass on this voice; 0 leaves it open
    float lowPassEnd = 0.0f;      // cutoff reached at the note's end (exponential); 0 keeps it
    float highPass = 0.0f;        // Hz of a one-pole high-pass on this voice; 0 leaves it open
    uint32_t seed = 0x9E3779B9u;  // noise only; synthesis never touches the game's random generator
};

float MidiToHz(float note);

// A stereo float canvas that voices are mixed into and effects applied to, then rendered to PCM.
class SynthBuffer {
public:
    SynthBuffer(int sampleRate, float seconds);

    int SampleRate() const { return sampleRate_; }
    size_t Frames() const { return left_.size(); }
    const std::vector<float>& Left() const { return left_; }
    const std::vector<float>& Right() const { return right_; }

    void Add(const Voice& voice);
    void LowPass(float hz);
    void HighPass(float hz);
    // Ping-pong delay: each repeat lands on the other side, which keeps short blips airy.
    void Echo(float delaySeconds, float feedback, float mix);
    // Small room (four damped combs and two all-passes per side) for a bit of sparkle.
    void Reverb(float roomSize, float damping, float mix);

    // Scales the loudest sample to `peak` (0..1), trims the silent tail and fades both edges, so
    // clips never click when they start, end or are cut off by a channel steal.
    PcmClip Finish(float peak) const;

private:
    int sampleRate_;
    std::vector<float> left_;
    std::vector<float> right_;
};

}  // namespace engine
