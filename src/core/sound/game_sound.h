#pragma once

#include <string_view>

#include "core/sound/sound_type.h"

// The game's calls into the sound player (the one the app connected, a silent one by default):
// one-shot effects by SOUND_TYPE or by clip name, fire and forget, plus the mute and effects switches.
class GameSound {
public:
    GameSound() = delete;

    static void Play(SOUND_TYPE type);
    static void PlayClip(std::string_view clipName);
    static void StopAllEffects();
    static void ToggleMuteAll();
    static bool IsMuteAll();
    static void SetMusicVolume(float volume);
    static void SetEffectsEnabled(bool enabled);
};
