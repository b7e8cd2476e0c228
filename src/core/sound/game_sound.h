#pragma once

#include <string_view>

#include "core/sound/sound_type.h"

namespace core {

// The game's calls into the sound player (the one the app connected, a silent one by default):
// one-shot effects by SOUND_TYPE or by clip name, fire and forget, plus the mute and effects switches.
// The mute switch is the player's own choice and outlives the run: it is kept in the device
// preferences under "SoundMuted" (1 muted), apart from "SoundBGM"/"SoundEffect", which the game only
// reads.
class GameSound {
public:
    GameSound() = delete;

    static void Play(SOUND_TYPE type);
    static void PlayClip(std::string_view clipName);
    static void StopAllEffects();
    static constexpr std::string_view KEY_SOUND_MUTED = "SoundMuted";

    // Mutes or unmutes and stores the choice at once.
    static void SetMuteAll(bool muted);
    static void ToggleMuteAll();
    // Applies the stored choice (start-up); nothing stored leaves the sound on.
    static void RestoreMuteAll();
    static bool IsMuteAll();
    static void SetMusicVolume(float volume);
    static void SetEffectsEnabled(bool enabled);
};

}  // namespace core
