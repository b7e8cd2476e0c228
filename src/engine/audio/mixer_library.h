#pragma once

#include <SDL_mixer.h>

#include "engine/base/result.h"

namespace engine {

// SDL2_mixer, loaded when a sound device is first opened rather than when the game starts. The
// mixer is linked against every decoder it could use (FluidSynth with GLib and JACK, modplug,
// FLAC, Vorbis, Opus, mpg123), none of which our synthesised clips need; a headless run, which
// never opens a device, then maps none of them. Once loaded it stays loaded.
//
// Only the calls the sound player makes are resolved, each typed as SDL_mixer.h declares it.
struct MixerLibrary {
    decltype(&::Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) loadWavStream = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_GroupOldest) groupOldest = nullptr;
    decltype(&::Mix_Playing) playing = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
    decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;

    // Loads the library on the first call (from any thread; later calls wait for the first);
    // every call answers the same table, or the same error naming what is missing.
    static Result<const MixerLibrary*> Get();
};

}  // namespace engine
