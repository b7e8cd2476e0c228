#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/pcm_clip.h"
#include "engine/audio/sound_bank.h"

namespace engine {

// Where the audio layer writes its warnings; the app points it at the engine log, which adds the
// subsystem tag. Without one they go to stderr tagged "[audio]".
using AudioLog = std::function<void(std::string_view message)>;

// Plays the game's one-shot effects by clip name. Backends differ only in how a clip reaches the
// ears; the catalogue, mute, effects switch and unknown-name rule live here.
class SoundPlayer {
public:
    explicit SoundPlayer(std::shared_ptr<const SoundBank> bank, AudioLog log = {});
    virtual ~SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Fire and forget; overlaps whatever is playing. Silently skipped while muted or with effects
    // off; an unknown name is logged the first time it is asked for and otherwise ignored.
    void Play(std::string_view clipName);
    void StopAllEffects();

    // Mutes music and effects; effects already playing go silent too.
    void SetMuteAll(bool muted);
    void ToggleMuteAll() { SetMuteAll(!muted_); }
    bool IsMuteAll() const { return muted_; }

    // 0..1; there is no music track yet, but the level is kept and handed to the backend.
    void SetMusicVolume(float volume);
    float MusicVolume() const { return musicVolume_; }

    // Off: every Play is skipped. Does not stop effects already playing; StopAllEffects does.
    void SetEffectsEnabled(bool enabled) { effectsEnabled_ = enabled; }
    bool EffectsEnabled() const { return effectsEnabled_; }

    // Told about every effect that actually starts (after mute, effects switch and name checks);
    // the app points it at the trace. One listener; whoever sets it clears it (an empty function)
    // before it goes away.
    using PlayListener = std::function<void(std::string_view clipName)>;
    void SetPlayListener(PlayListener listener) { listener_ = std::move(listener); }

    const SoundBank& Bank() const { return *bank_; }

protected:
    virtual void StartClip(std::string_view clipName, const PcmClip& clip) = 0;
    virtual void StopClips() = 0;
    virtual void ApplyVolumes(bool muted, float musicVolume) = 0;

    void Log(std::string_view message) const;

private:
    std::shared_ptr<const SoundBank> bank_;
    AudioLog log_;
    PlayListener listener_;
    std::set<std::string, std::less<>> reportedUnknown_;
    bool muted_ = false;
    bool effectsEnabled_ = true;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
