#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/pcm_clip.h"

// Measurements tests make on synthesised clips.
namespace clip_analysis {

inline std::vector<float> Mono(const engine::PcmClip& clip) {
    std::vector<float> mono(clip.Frames());
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = (clip.samples[2 * i] + clip.samples[2 * i + 1]) / (2.0f * 32768.0f);
    }
    return mono;
}

inline int PeakSample(const engine::PcmClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

inline double Rms(const engine::PcmClip& clip) {
    double sum = 0.0;
    for (int16_t s : clip.samples) sum += static_cast<double>(s) * s;
    return clip.samples.empty() ? 0.0 : std::sqrt(sum / clip.samples.size()) / 32768.0;
}

// Cosine similarity of the two mono signals over their common length: 1 means the same waveform.
inline double Similarity(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    // The unshared tail of the longer clip counts as a difference.
    for (size_t i = n; i < a.size(); ++i) aa += a[i] * a[i];
    for (size_t i = n; i < b.size(); ++i) bb += b[i] * b[i];
    return (aa > 0.0 && bb > 0.0) ? ab / std::sqrt(aa * bb) : 0.0;
}

// Fundamental frequency in Hz by normalised autocorrelation over [fromSeconds, toSeconds): the
// shortest lag that correlates almost as well as the best one, so octaves below are not taken.
inline double Fundamental(const std::vector<float>& x, int sampleRate, double fromSeconds, double toSeconds) {
    const size_t from = static_cast<size_t>(fromSeconds * sampleRate);
    const size_t to = std::min(x.size(), static_cast<size_t>(toSeconds * sampleRate));
    const size_t minLag = static_cast<size_t>(sampleRate / 3000);
    const size_t maxLag = static_cast<size_t>(sampleRate / 100);
    if (to <= from + maxLag) return 0.0;
    const size_t n = to - from - maxLag;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (size_t i = from; i < from + n; ++i) {
            xy += x[i] * x[i + lag];
            xx += x[i] * x[i];
            yy += x[i + lag] * x[i + lag];
        }
        r[lag] = (xx > 0.0 && yy > 0.0) ? xy / std::sqrt(xx * yy) : 0.0;
        best = std::max(best, r[lag]);
    }
    for (size_t lag = minLag + 1; lag < maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // Parabolic peak refinement for sub-sample accuracy.
            const double denominator = r[lag - 1] - 2.0 * r[lag] + r[lag + 1];
            const double shift = denominator != 0.0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / denominator : 0.0;
            return sampleRate / (static_cast<double>(lag) + shift);
        }
    }
    return 0.0;
}

}  // namespace clip_analysis
