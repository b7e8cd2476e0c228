#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A finished sound: signed 16-bit PCM, interleaved left/right.
struct PcmClip {
    static constexpr int CHANNELS = 2;

    int sampleRate = 44100;
    std::vector<int16_t> samples;

    size_t Frames() const { return samples.size() / CHANNELS; }
    float Seconds() const { return sampleRate > 0 ? static_cast<float>(Frames()) / sampleRate : 0.0f; }
    bool Empty() const { return samples.empty(); }
};

}  // namespace engine
