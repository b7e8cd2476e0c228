#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// sin(2*pi*phase) for phase in [0, 1); a short odd polynomial is far below audible error and
// keeps start-up synthesis cheap.
float SinePhase(float phase) {
    float q = phase - 0.5f;  // sin(2*pi*phase) = -sin(2*pi*q), q in [-0.5, 0.5)
    if (q > 0.25f) q = 0.5f - q;
    if (q < -0.25f) q = -0.5f - q;
    const float y = TWO_PI * q;
    const float y2 = y * y;
    const float s = y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 / 362880))));
    return -s;
}

// Polynomial band-limited step: rounds the corners of hard edges so high notes do not alias.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Wrap(float phase) {
    return phase - std::floor(phase);
}

float Oscillate(Waveform wave, float phase, float dt, float duty, uint32_t& noise) {
    switch (wave) {
        case Waveform::Sine:
            return SinePhase(phase);
        case Waveform::Triangle: {
            const float p = Wrap(phase + 0.25f);
            return 1.0f - 4.0f * std::fabs(p - 0.5f);
        }
        case Waveform::Square: {
            float v = phase < duty ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            v -= PolyBlep(Wrap(phase + 1.0f - duty), dt);
            return v - (2.0f * duty - 1.0f);
        }
        case Waveform::Saw:
            return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        case Waveform::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(static_cast<int32_t>(noise)) / 2147483648.0f;
    }
    return 0.0f;
}

float AttackDecay(const Envelope& env, float t) {
    if (t < env.attack) return t / env.attack;
    const float x = (t - env.attack) / std::max(env.decay, 1e-4f);
    if (x >= 1.0f) return env.sustain;
    const float k = 1.0f - x;
    return env.sustain + (1.0f - env.sustain) * k * k;
}

float EnvelopeLevel(const Envelope& env, float gate, float t) {
    if (t < gate) return AttackDecay(env, t);
    const float r = (t - gate) / std::max(env.release, 1e-4f);
    if (r >= 1.0f) return 0.0f;
    const float k = 1.0f - r;
    return AttackDecay(env, gate) * k * k;
}

// One-pole smoothing coefficient; w / (1 + w) stays stable and close to 1 - exp(-w) where it matters.
float OnePoleCoefficient(float hz, int sampleRate) {
    const float w = TWO_PI * hz / static_cast<float>(sampleRate);
    return w / (1.0f + w);
}

size_t ToFrames(float seconds, int sampleRate) {
    return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f);
}

void OnePoleLowPass(std::vector<float>& samples, float a) {
    float y = 0.0f;
    for (float& x : samples) {
        y += a * (x - y);
        x = y;
    }
}

void OnePoleHighPass(std::vector<float>& samples, float a) {
    float y = 0.0f;
    for (float& x : samples) {
        y += a * (x - y);
        x -= y;
    }
}

// A Freeverb-style damped comb filter.
class Comb {
public:
    explicit Comb(size_t length) : buffer_(std::max<size_t>(length, 1), 0.0f) {}
    float Process(float input, float feedback, float damping) {
        const float out = buffer_[index_];
        store_ = out * (1.0f - damping) + store_ * damping;
        buffer_[index_] = input + store_ * feedback;
        index_ = (index_ + 1) % buffer_.size();
        return out;
    }

private:
    std::vector<float> buffer_;
    size_t index_ = 0;
    float store_ = 0.0f;
};

// A Schroeder all-pass that smears the combs' echoes into a smooth tail.
class AllPass {
public:
    explicit AllPass(size_t length) : buffer_(std::max<size_t>(length, 1), 0.0f) {}
    float Process(float input) {
        const float delayed = buffer_[index_];
        buffer_[index_] = input + delayed * 0.5f;
        index_ = (index_ + 1) % buffer_.size();
        return delayed - input;
    }

private:
    std::vector<float> buffer_;
    size_t index_ = 0;
};

void ReverbChannel(std::vector<float>& samples, int sampleRate, size_t spread, float roomSize, float damping,
                   float mix) {
    constexpr std::array<size_t, 4> COMB_LENGTHS{1116, 1277, 1422, 1557};
    constexpr std::array<size_t, 2> ALLPASS_LENGTHS{556, 341};
    const float scale = static_cast<float>(sampleRate) / 44100.0f;
    std::vector<Comb> combs;
    for (size_t length : COMB_LENGTHS) combs.emplace_back(static_cast<size_t>(scale * (length + spread)));
    std::vector<AllPass> allPasses;
    for (size_t length : ALLPASS_LENGTHS)
        allPasses.emplace_back(static_cast<size_t>(scale * (length + spread)));
    const float feedback = 0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f);
    const float damp = std::clamp(damping, 0.0f, 1.0f) * 0.4f;
    constexpr float INPUT_GAIN = 0.06f;
    for (float& x : samples) {
        const float in = x * INPUT_GAIN;
        float wet = 0.0f;
        for (Comb& comb : combs) wet += comb.Process(in, feedback, damp);
        for (AllPass& allPass : allPasses) wet = allPass.Process(wet);
        x += mix * wet;
    }
}

}  // namespace

float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

SynthBuffer::SynthBuffer(int sampleRate, float seconds)
    : sampleRate_(sampleRate), left_(ToFrames(seconds, sampleRate), 0.0f), right_(left_.size(), 0.0f) {
    assert(sampleRate > 0 && "a synth buffer needs a positive sample rate");
}

void SynthBuffer::Add(const Voice& voice) {
    const size_t first = ToFrames(voice.start, sampleRate_);
    if (first >= Frames()) return;
    const float gate = voice.gate > 0.0f ? voice.gate : voice.env.attack + voice.env.decay;
    const float length = gate + voice.env.release;
    const size_t count = std::min(ToFrames(length, sampleRate_), Frames() - first);
    if (count == 0) return;

    const float rate = static_cast<float>(sampleRate_);
    const float angle = (std::clamp(voice.pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    const float gainLeft = voice.gain * std::cos(angle);
    const float gainRight = voice.gain * std::sin(angle);

    float freq = voice.freq;
    float freqStep = 1.0f;
    size_t sweepFrames = 0;
    if (voice.freqEnd > 0.0f && voice.freq > 0.0f) {
        sweepFrames = std::max<size_t>(1, ToFrames(voice.sweep > 0.0f ? voice.sweep : length, sampleRate_));
        freqStep = std::pow(voice.freqEnd / voice.freq, 1.0f / static_cast<float>(sweepFrames));
    }
    float cutoff = voice.lowPass;
    float cutoffStep = 1.0f;
    if (voice.lowPass > 0.0f && voice.lowPassEnd > 0.0f) {
        cutoffStep = std::pow(voice.lowPassEnd / voice.lowPass, 1.0f / static_cast<float>(count));
    }
    const float highPassA = voice.highPass > 0.0f ? OnePoleCoefficient(voice.highPass, sampleRate_) : 0.0f;
    const float duty = std::clamp(voice.duty, 0.05f, 0.95f);

    uint32_t noise = voice.seed != 0 ? voice.seed : 1u;
    float phase = 0.0f;
    float lowState = 0.0f;
    float highState = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        float instant = freq;
        if (voice.vibratoHz > 0.0f) {
            instant *= std::exp2(voice.vibratoCents / 1200.0f * SinePhase(Wrap(voice.vibratoHz * t)));
        }
        const float dt = std::min(instant / rate, 0.5f);
        float sample = Oscillate(voice.wave, phase, dt, duty, noise);
        phase = Wrap(phase + dt);
        if (i < sweepFrames) freq *= freqStep;

        if (cutoff > 0.0f) {
            lowState += OnePoleCoefficient(std::min(cutoff, rate * 0.45f), sampleRate_) * (sample - lowState);
            sample = lowState;
            cutoff *= cutoffStep;
        }
        if (highPassA > 0.0f) {
            highState += highPassA * (sample - highState);
            sample -= highState;
        }
        sample *= EnvelopeLevel(voice.env, gate, t);
        left_[first + i] += sample * gainLeft;
        right_[first + i] += sample * gainRight;
    }
}

void SynthBuffer::LowPass(float hz) {
    const float a = OnePoleCoefficient(hz, sampleRate_);
    OnePoleLowPass(left_, a);
    OnePoleLowPass(right_, a);
}

void SynthBuffer::HighPass(float hz) {
    const float a = OnePoleCoefficient(hz, sampleRate_);
    OnePoleHighPass(left_, a);
    OnePoleHighPass(right_, a);
}

void SynthBuffer::Echo(float delaySeconds, float feedback, float mix) {
    const size_t delay = std::max<size_t>(1, ToFrames(delaySeconds, sampleRate_));
    std::vector<float> lineLeft(delay, 0.0f);
    std::vector<float> lineRight(delay, 0.0f);
    size_t index = 0;
    for (size_t i = 0; i < Frames(); ++i) {
        const float outLeft = lineLeft[index];
        const float outRight = lineRight[index];
        lineLeft[index] = 0.5f * (left_[i] + right_[i]) + feedback * outRight;
        lineRight[index] = feedback * outLeft;
        left_[i] += mix * outLeft;
        right_[i] += mix * outRight;
        index = (index + 1) % delay;
    }
}

void SynthBuffer::Reverb(float roomSize, float damping, float mix) {
    ReverbChannel(left_, sampleRate_, 0, roomSize, damping, mix);
    ReverbChannel(right_, sampleRate_, 23, roomSize, damping, mix);
}

PcmClip SynthBuffer::Finish(float peak) const {
    PcmClip clip;
    clip.sampleRate = sampleRate_;
    float loudest = 0.0f;
    for (size_t i = 0; i < Frames(); ++i)
        loudest = std::max({loudest, std::fabs(left_[i]), std::fabs(right_[i])});
    if (loudest <= 0.0f) return clip;

    const float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
    const float silence = loudest * 0.0005f;  // about -66 dB under the peak
    size_t last = 0;
    for (size_t i = Frames(); i-- > 0;) {
        if (std::fabs(left_[i]) > silence || std::fabs(right_[i]) > silence) {
            last = i;
            break;
        }
    }
    const size_t fadeIn = ToFrames(0.0015f, sampleRate_);
    const size_t fadeOut = ToFrames(0.006f, sampleRate_);
    const size_t frames = std::min(Frames(), last + 1 + fadeOut);

    clip.samples.resize(frames * PcmClip::CHANNELS);
    for (size_t i = 0; i < frames; ++i) {
        float fade = 1.0f;
        if (i < fadeIn) fade = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / fadeIn);
        const size_t fromEnd = frames - 1 - i;
        if (fromEnd < fadeOut) {
            fade *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * fromEnd / fadeOut);
        }
        const float gain = scale * fade * 32767.0f;
        clip.samples[2 * i] = static_cast<int16_t>(std::clamp(std::lround(left_[i] * gain), -32767L, 32767L));
        clip.samples[2 * i + 1] =
            static_cast<int16_t>(std::clamp(std::lround(right_[i] * gain), -32767L, 32767L));
    }
    return clip;
}

}  // namespace engine
