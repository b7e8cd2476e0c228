/*
 * Turns voice descriptions into stereo 16-bit clips. Add works out a plan for a voice and picks
 * the RenderVoice instance for its waveform, which mixes oscillator, filters and envelope into two
 * float channels. LowPass, HighPass, Echo and Reverb then rewrite those channels in place, so they
 * affect only voices added before them. Finish leaves the buffer as it is and produces a trimmed,
 * faded and normalised copy. The float mix may go beyond 1 on the way, since the level is settled
 * at the end.
 */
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
inline float SinePhase(float phase) {
    float q = phase - 0.5f;  // sin(2*pi*phase) = -sin(2*pi*q), q in [-0.5, 0.5)
    // Both folds bring q into [-0.25, 0.25], the quarter waves where the polynomial is accurate.
    // Phase 0.1 gives q = -0.4, folded to -0.1, and the negated result is sin(0.2 pi), about
    // 0.588.
    if (q > 0.25f) q = 0.5f - q;
    if (q < -0.25f) q = -0.5f - q;
    const float y = TWO_PI * q;
    const float y2 = y * y;
    // The Taylor series up to the ninth power, nested to save multiplications. At the far end, y =
    // pi / 2, it is off by roughly 4e-6.
    const float s = y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 / 362880))));
    return -s;
}

// Polynomial band-limited step: rounds the corners of hard edges so high notes do not alias.
inline float PolyBlep(float t, float dt) {
    // t is the phase since the edge and dt the phase step per sample. The correction runs from -1
    // to 0 in the sample after an edge and from 0 to 1 in the one before it, turning a jump of 2
    // into a short curve. A dt of zero matches neither branch, so nothing is divided by it.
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

// One subtraction is enough only for values below 2, which holds because callers add less than 1
// to a phase in [0, 1).
inline float WrapOnce(float phase) {
    return phase >= 1.0f ? phase - 1.0f : phase;
}

template <Waveform WAVE>
inline float Oscillate(float phase, float dt, float duty, uint32_t& noise) {
    if constexpr (WAVE == Waveform::Sine) {
        return SinePhase(phase);
    } else if constexpr (WAVE == Waveform::Triangle) {
        // The quarter shift makes the triangle start at zero, like the sine, so a voice does not
        // open with a jump: phase 0 gives 0, 0.25 gives 1 and 0.75 gives -1.
        const float p = WrapOnce(phase + 0.25f);
        return 1.0f - 4.0f * std::fabs(p - 0.5f);
    } else if constexpr (WAVE == Waveform::Square) {
        float v = phase < duty ? 1.0f : -1.0f;
        // The wave jumps up at phase 0 and down at phase duty, hence one correction added and one
        // subtracted.
        v += PolyBlep(phase, dt);
        v -= PolyBlep(WrapOnce(phase + 1.0f - duty), dt);
        // Subtracts the average that an uneven duty leaves. At duty 0.25 the mean is -0.5, so the
        // wave swings between 1.5 and -0.5 around zero.
        return v - (2.0f * duty - 1.0f);
    } else if constexpr (WAVE == Waveform::Saw) {
        return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    } else {
        // A xorshift generator: a state of zero would stay zero and give silence, so the seed must
        // not be 0.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(static_cast<int32_t>(noise)) * (1.0f / 2147483648.0f);
    }
}

// The envelope with its divisions done once per voice.
class EnvelopeShape {
public:
    // Times are held to at least 0.1 ms, so a zero attack, decay or release causes no division by
    // zero.
    EnvelopeShape(const Envelope& env, float gate)
        : attack_(std::max(env.attack, 1e-4f)),
          decayEnd_(attack_ + std::max(env.decay, 1e-4f)),
          gate_(gate),
          sustain_(env.sustain),
          inverseAttack_(1.0f / attack_),
          inverseDecay_(1.0f / std::max(env.decay, 1e-4f)),
          inverseRelease_(1.0f / std::max(env.release, 1e-4f)),
          gateLevel_(AttackDecay(gate)) {}

    // The release starts from the level reached at the gate, not from sustain, so a gate that
    // closes during attack or decay causes no step. The fall is squared: halfway through the
    // release a quarter of that level is left.
    float Level(float t) const {
        if (t < gate_) return AttackDecay(t);
        const float r = (t - gate_) * inverseRelease_;
        if (r >= 1.0f) return 0.0f;
        const float k = 1.0f - r;
        return gateLevel_ * k * k;
    }

private:
    float AttackDecay(float t) const {
        if (t < attack_) return t * inverseAttack_;
        if (t >= decayEnd_) return sustain_;
        const float k = 1.0f - (t - attack_) * inverseDecay_;
        // The decay is a squared curve down to sustain, steep first and then flat. With sustain
        // 0.6 the halfway level is 0.6 + 0.4 * 0.25 = 0.7.
        return sustain_ + (1.0f - sustain_) * k * k;
    }

    float attack_, decayEnd_, gate_, sustain_;
    float inverseAttack_, inverseDecay_, inverseRelease_;
    // Has to stay the last member: members are initialised in declaration order, and AttackDecay
    // reads the ones above.
    float gateLevel_;
};

// One-pole smoothing coefficient; w / (1 + w) stays stable and close to 1 - exp(-w) where it matters.
float OnePoleCoefficient(float hz, float sampleRate) {
    // The cutoff is held to 45% of the sample rate. 5000 Hz at 44100 gives w of about 0.71 and a
    // coefficient of about 0.42.
    const float w = TWO_PI * std::min(hz, sampleRate * 0.45f) / sampleRate;
    return w / (1.0f + w);
}

// Rounds to the nearest frame and treats negative times as zero: 0.0015 s at 44100 Hz is 66.15, so
// 66 frames.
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

// Tracks the low-passed signal in y and subtracts it, so what remains is the part above the
// cutoff.
void OnePoleHighPass(std::vector<float>& samples, float a) {
    float y = 0.0f;
    for (float& x : samples) {
        y += a * (x - y);
        x -= y;
    }
}

// Everything a voice needs per sample, worked out once.
struct VoicePlan {
    // Add limits first and count to the buffer; RenderVoice relies on that and checks no bounds.
    size_t first = 0;
    size_t count = 0;
    float secondsPerFrame = 0.0f;
    float gainLeft = 0.0f, gainRight = 0.0f;
    // Pitch and cutoff glide by a factor per frame, so equal times cover equal musical intervals,
    // and a factor of 1 means no glide.
    float freq = 0.0f, freqStep = 1.0f;
    size_t sweepFrames = 0;
    float vibratoDepth = 0.0f, vibratoStep = 0.0f;
    float cutoff = 0.0f, cutoffStep = 1.0f;
    float highPassA = 0.0f;
    float duty = 0.5f;
    uint32_t seed = 1;
};

// Mixes one voice into the channels, whose pointers already stand at its first frame. The envelope
// comes after the filters, so it shapes their output as well and the voice ends at its set time.
// Because the waveform is a template argument, the sample loop has no waveform test.
template <Waveform WAVE>
void RenderVoice(const VoicePlan& plan, const EnvelopeShape& envelope, float sampleRate, float* left,
                 float* right) {
    uint32_t noise = plan.seed;
    float freq = plan.freq;
    float phase = 0.0f;
    float vibratoPhase = 0.0f;
    float cutoff = plan.cutoff;
    float lowA = cutoff > 0.0f ? OnePoleCoefficient(cutoff, sampleRate) : 0.0f;
    const bool sweepingCutoff = plan.cutoffStep != 1.0f;
    float lowState = 0.0f;
    float highState = 0.0f;
    for (size_t i = 0; i < plan.count; ++i) {
        float instant = freq;
        if (plan.vibratoStep > 0.0f) {
            // exp(x) as 1 + x + x^2 / 2: exact enough for a vibrato of a few cents.
            const float x = plan.vibratoDepth * SinePhase(vibratoPhase);
            instant *= 1.0f + x + 0.5f * x * x;
            vibratoPhase = WrapOnce(vibratoPhase + plan.vibratoStep);
        }
        // Limiting the step to half a cycle keeps WrapOnce valid and stops the two PolyBlep ranges
        // from overlapping.
        const float dt = std::min(instant * plan.secondsPerFrame, 0.5f);
        float sample = Oscillate<WAVE>(phase, dt, plan.duty, noise);
        phase = WrapOnce(phase + dt);
        // The sweep changes freq, while vibrato touches only this sample's copy, so the wobble
        // does not build up in the pitch. After sweepFrames the end pitch is held.
        if (i < plan.sweepFrames) freq *= plan.freqStep;

        if (lowA > 0.0f) {
            lowState += lowA * (sample - lowState);
            sample = lowState;
            if (sweepingCutoff) {
                cutoff *= plan.cutoffStep;
                lowA = OnePoleCoefficient(cutoff, sampleRate);
            }
        }
        if (plan.highPassA > 0.0f) {
            highState += plan.highPassA * (sample - highState);
            sample -= highState;
        }
        // Time is taken from the index instead of being summed up, so rounding errors do not pile
        // up over a long voice.
        sample *= envelope.Level(static_cast<float>(i) * plan.secondsPerFrame);
        left[i] += sample * plan.gainLeft;
        right[i] += sample * plan.gainRight;
    }
}

// A Freeverb-style damped comb filter.
class Comb {
public:
    explicit Comb(size_t length) : buffer_(std::max<size_t>(length, 1), 0.0f) {}
    // The delayed sample is read before its slot is overwritten, giving a delay of the full buffer
    // length. Smoothing what is fed back makes high frequencies die sooner than low ones. Feedback
    // has to stay below 1 for the tail to fade.
    float Process(float input, float feedback, float damping) {
        const float out = buffer_[index_];
        store_ = out * (1.0f - damping) + store_ * damping;
        buffer_[index_] = input + store_ * feedback;
        if (++index_ == buffer_.size()) index_ = 0;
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
        if (++index_ == buffer_.size()) index_ = 0;
        return delayed - input;
    }

private:
    std::vector<float> buffer_;
    size_t index_ = 0;
};

}  // namespace

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz and 60 about 261.6 Hz.
float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// The right channel takes its size from the left one, so left_ must be declared before right_ in
// the class.
SynthBuffer::SynthBuffer(int sampleRate, float seconds)
    : sampleRate_(sampleRate), left_(ToFrames(seconds, sampleRate), 0.0f), right_(left_.size(), 0.0f) {
    assert(sampleRate > 0 && "a synth buffer needs a positive sample rate");
}

// Mixes a voice on top of what is there. One that starts past the end is dropped, and one that
// runs over is cut at the end, since the buffer does not grow.
void SynthBuffer::Add(const Voice& voice) {
    VoicePlan plan;
    plan.first = ToFrames(voice.start, sampleRate_);
    if (plan.first >= Frames()) return;
    const float gate = voice.gate > 0.0f ? voice.gate : voice.env.attack + voice.env.decay;
    const float length = gate + voice.env.release;
    plan.count = std::min(ToFrames(length, sampleRate_), Frames() - plan.first);
    if (plan.count == 0) return;

    const float rate = static_cast<float>(sampleRate_);
    plan.secondsPerFrame = 1.0f / rate;
    // Equal-power panning: centre is an angle of pi / 4 with about 0.707 on each side, and -1 is
    // an angle of 0 with everything on the left. Loudness stays even across the field.
    const float angle = (std::clamp(voice.pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    plan.gainLeft = voice.gain * std::cos(angle);
    plan.gainRight = voice.gain * std::sin(angle);
    plan.freq = voice.freq;
    if (voice.freqEnd > 0.0f && voice.freq > 0.0f) {
        // At least one frame, because the count is a divisor in the next step. From 220 to 880 Hz
        // in 0.2 s at 44100 Hz this is 8820 frames and a factor of about 1.000157.
        plan.sweepFrames =
            std::max<size_t>(1, ToFrames(voice.sweep > 0.0f ? voice.sweep : length, sampleRate_));
        plan.freqStep = std::pow(voice.freqEnd / voice.freq, 1.0f / static_cast<float>(plan.sweepFrames));
    }
    // Converts cents to a natural-log ratio, the form RenderVoice's exponential expects: 18 cents
    // become about 0.0104, or 1% of the pitch.
    plan.vibratoDepth = voice.vibratoCents / 1200.0f * std::numbers::ln2_v<float>;
    plan.vibratoStep = voice.vibratoHz / rate;
    plan.cutoff = voice.lowPass;
    if (voice.lowPass > 0.0f && voice.lowPassEnd > 0.0f) {
        // Unlike the pitch sweep, the cutoff glide spans all frames of the voice, release
        // included. If the buffer cuts the voice short, the glide is squeezed into what remains.
        plan.cutoffStep = std::pow(voice.lowPassEnd / voice.lowPass, 1.0f / static_cast<float>(plan.count));
    }
    plan.highPassA = voice.highPass > 0.0f ? OnePoleCoefficient(voice.highPass, rate) : 0.0f;
    plan.duty = std::clamp(voice.duty, 0.05f, 0.95f);
    plan.seed = voice.seed != 0 ? voice.seed : 1u;

    const EnvelopeShape envelope(voice.env, gate);
    float* left = left_.data() + plan.first;
    float* right = right_.data() + plan.first;
    switch (voice.wave) {
        case Waveform::Sine:
            return RenderVoice<Waveform::Sine>(plan, envelope, rate, left, right);
        case Waveform::Triangle:
            return RenderVoice<Waveform::Triangle>(plan, envelope, rate, left, right);
        case Waveform::Square:
            return RenderVoice<Waveform::Square>(plan, envelope, rate, left, right);
        case Waveform::Saw:
            return RenderVoice<Waveform::Saw>(plan, envelope, rate, left, right);
        case Waveform::Noise:
            return RenderVoice<Waveform::Noise>(plan, envelope, rate, left, right);
    }
}

void SynthBuffer::LowPass(float hz) {
    const float a = OnePoleCoefficient(hz, static_cast<float>(sampleRate_));
    OnePoleLowPass(left_, a);
    OnePoleLowPass(right_, a);
}

void SynthBuffer::HighPass(float hz) {
    const float a = OnePoleCoefficient(hz, static_cast<float>(sampleRate_));
    OnePoleHighPass(left_, a);
    OnePoleHighPass(right_, a);
}

// A ping-pong echo: the mono input enters the left line, and each line feeds the other. With
// feedback and mix both 0.3, the first repeat is on the left at 0.3, the second on the right at
// 0.09 and the third on the left at 0.027.
void SynthBuffer::Echo(float delaySeconds, float feedback, float mix) {
    const size_t delay = std::max<size_t>(1, ToFrames(delaySeconds, sampleRate_));
    std::vector<float> lineLeft(delay, 0.0f);
    std::vector<float> lineRight(delay, 0.0f);
    size_t index = 0;
    for (size_t i = 0; i < Frames(); ++i) {
        const float outLeft = lineLeft[index];
        const float outRight = lineRight[index];
        // The lines are filled before the echo is mixed into the channels; the other way round,
        // each repeat would be fed back a second time.
        lineLeft[index] = 0.5f * (left_[i] + right_[i]) + feedback * outRight;
        lineRight[index] = feedback * outLeft;
        left_[i] += mix * outLeft;
        right_[i] += mix * outRight;
        if (++index == delay) index = 0;
    }
}

void SynthBuffer::Reverb(float roomSize, float damping, float mix) {
    // One comb bank on the mid signal; the two sides differ in their all-pass lengths, which is
    // enough width for effects this short at half the cost of two full reverbs.
    constexpr std::array<size_t, 4> COMB_LENGTHS{1116, 1277, 1422, 1557};
    constexpr std::array<size_t, 2> ALLPASS_LENGTHS{556, 341};
    constexpr size_t STEREO_SPREAD = 23;
    constexpr float INPUT_GAIN = 0.06f;
    // The delay lengths are frames at 44100 Hz. Scaling them keeps the same delay in seconds at
    // other rates, so 1116 becomes 558 at 22050 Hz.
    const float scale = static_cast<float>(sampleRate_) / 44100.0f;
    std::vector<Comb> combs;
    for (size_t length : COMB_LENGTHS) combs.emplace_back(static_cast<size_t>(scale * length));
    std::array<std::vector<AllPass>, 2> sides;
    for (size_t side = 0; side < sides.size(); ++side) {
        for (size_t length : ALLPASS_LENGTHS) {
            sides[side].emplace_back(static_cast<size_t>(scale * (length + side * STEREO_SPREAD)));
        }
    }
    // Maps room size to a feedback of 0.55 to 0.9, always below 1, so the tail dies out; 0.5 gives
    // 0.725.
    const float feedback = 0.55f + 0.35f * std::clamp(roomSize, 0.0f, 1.0f);
    const float damp = std::clamp(damping, 0.0f, 1.0f) * 0.4f;
    for (size_t i = 0; i < Frames(); ++i) {
        // The input is turned well down because four ringing combs are summed.
        const float in = 0.5f * (left_[i] + right_[i]) * INPUT_GAIN;
        float wet = 0.0f;
        for (Comb& comb : combs) wet += comb.Process(in, feedback, damp);
        float wetLeft = wet;
        for (AllPass& allPass : sides[0]) wetLeft = allPass.Process(wetLeft);
        float wetRight = wet;
        for (AllPass& allPass : sides[1]) wetRight = allPass.Process(wetRight);
        // The wet signal is added to the untouched dry one, so mix sets the reverb's level without
        // lowering the original.
        left_[i] += mix * wetLeft;
        right_[i] += mix * wetRight;
    }
}

PcmClip SynthBuffer::Finish(float peak) const {
    PcmClip clip;
    clip.sampleRate = sampleRate_;
    float loudest = 0.0f;
    for (size_t i = 0; i < Frames(); ++i)
        loudest = std::max({loudest, std::fabs(left_[i]), std::fabs(right_[i])});
    // A silent buffer yields a clip without samples and avoids dividing by zero below.
    if (loudest <= 0.0f) return clip;

    const float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
    const float silence = loudest * 0.004f;  // -48 dB under the peak: a tail nobody hears over a game
    size_t last = 0;
    // Searches from the end for the last audible frame; testing before the decrement lets the
    // unsigned index stop cleanly at zero.
    for (size_t i = Frames(); i-- > 0;) {
        if (std::fabs(left_[i]) > silence || std::fabs(right_[i]) > silence) {
            last = i;
            break;
        }
    }
    const size_t fadeIn = ToFrames(0.0015f, sampleRate_);
    const size_t fadeOut = ToFrames(0.02f, sampleRate_);
    // Keeps one fade's length beyond the last audible frame where the buffer allows, so the fade
    // falls mostly on the near-silent tail.
    const size_t frames = std::min(Frames(), last + 1 + fadeOut);

    const auto toSample = [](float x) {
        // The cast cuts towards zero, so half a step is added away from zero first: -2.6 becomes
        // -3.1 and then -3.
        const float rounded = x + (x >= 0.0f ? 0.5f : -0.5f);
        return static_cast<int16_t>(std::clamp(rounded, -32767.0f, 32767.0f));
    };
    clip.samples.resize(frames * PcmClip::CHANNELS);
    for (size_t i = 0; i < frames; ++i) {
        float fade = 1.0f;
        if (i < fadeIn) fade = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / fadeIn);
        const size_t fromEnd = frames - 1 - i;
        // The fades are multiplied, so a clip too short to keep them apart still starts and ends
        // at zero and does not click.
        if (fromEnd < fadeOut) fade *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * fromEnd / fadeOut);
        const float gain = scale * fade * 32767.0f;
        // Samples are interleaved left, right, which relies on PcmClip::CHANNELS being 2.
        clip.samples[2 * i] = toSample(left_[i] * gain);
        clip.samples[2 * i + 1] = toSample(right_[i] * gain);
    }
    return clip;
}

}  // namespace engine
