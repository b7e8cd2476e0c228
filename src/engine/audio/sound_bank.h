#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/pcm_clip.h"

namespace engine {

// Every effect clip of the game by name, synthesised once at start-up; read-only afterwards, so
// players and tools may share one bank.
class SoundBank {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    static SoundBank Synthesise(int sampleRate = DEFAULT_SAMPLE_RATE);
    // The bank at the default rate, built on first use and shared by every player of the process.
    static std::shared_ptr<const SoundBank> Shared();
    // Every clip name with no sound rendered: enough for a player that is never heard, and free
    // at start-up (headless runs start often).
    static std::shared_ptr<const SoundBank> NamesOnly();

    // Nothing for a name the bank does not have.
    const PcmClip* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    size_t Size() const { return clips_.size(); }
    int SampleRate() const { return sampleRate_; }

private:
    int sampleRate_ = DEFAULT_SAMPLE_RATE;
    std::map<std::string, PcmClip, std::less<>> clips_;
};

}  // namespace engine
