/*
 * Decides whether a requested clip may sound and leaves the sounding itself to the backend's
 * virtual methods. Play resolves the name in the bank, applies mute and the effects switch, starts
 * the clip and then tells the listener. Mute and music volume are kept here, and each change
 * passes both to ApplyVolumes.
 */
#include "engine/audio/sound_player.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>

namespace engine {

SoundPlayer::SoundPlayer(std::shared_ptr<const SoundBank> bank, AudioLog log)
    : bank_(std::move(bank)), log_(std::move(log)) {
    assert(bank_ && "a sound player needs a sound bank");
}

void SoundPlayer::Play(std::string_view clipName) {
    const PcmClip* clip = bank_->Find(clipName);
    if (clip == nullptr) {
        // Checked before mute so that a misspelt name shows up even in a silent session.
        if (reportedUnknown_.emplace(clipName).second)
            Log("unknown sound clip \"" + std::string(clipName) + "\"");
        return;
    }
    if (muted_ || !effectsEnabled_) return;
    StartClip(clipName, *clip);
    if (listener_) listener_(clipName);
}

void SoundPlayer::StopAllEffects() {
    StopClips();
}

void SoundPlayer::SetMuteAll(bool muted) {
    muted_ = muted;
    ApplyVolumes(muted_, musicVolume_);
}

void SoundPlayer::SetMusicVolume(float volume) {
    // std::clamp would let NaN through, so any non-finite volume becomes silence, infinity
    // included.
    musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    ApplyVolumes(muted_, musicVolume_);
}

void SoundPlayer::Log(std::string_view message) const {
    if (log_) {
        log_(message);
    } else {
        std::cerr << "[audio] " << message << '\n';
    }
}

}  // namespace engine
