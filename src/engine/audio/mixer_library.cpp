/*
 * Opens the SDL2_mixer shared library at run time and fills a table of its functions, made once
 * and shared by all callers.
 */
#include "engine/audio/mixer_library.h"

#include "engine/platform/shared_library.h"

namespace engine {
namespace {

// The soname of SDL2_mixer's ABI, the one SDL_mixer.h describes.
constexpr const char* LIBRARY_NAME = "libSDL2_mixer-2.0.so.0";

Result<const MixerLibrary*> Load() {
    Result<SharedLibrary> library = SharedLibrary::Open(LIBRARY_NAME);
    if (!library) return Error{"audio: " + library.error()};
    // Static because the returned pointer must outlive this call.
    static MixerLibrary table;
    library->Resolve("Mix_OpenAudioDevice", table.openAudioDevice);
    library->Resolve("Mix_AllocateChannels", table.allocateChannels);
    library->Resolve("Mix_LoadWAV_RW", table.loadWavStream);
    library->Resolve("Mix_FreeChunk", table.freeChunk);
    library->Resolve("Mix_PlayChannelTimed", table.playChannelTimed);
    library->Resolve("Mix_HaltChannel", table.haltChannel);
    library->Resolve("Mix_GroupOldest", table.groupOldest);
    library->Resolve("Mix_Playing", table.playing);
    library->Resolve("Mix_Volume", table.volume);
    library->Resolve("Mix_VolumeMusic", table.volumeMusic);
    library->Resolve("Mix_CloseAudio", table.closeAudio);
    // The lookups are not checked singly; this one test after the last keeps a partly filled table
    // from being returned.
    if (Result<void> complete = library->MissingError(); !complete)
        return Error{"audio: " + complete.error()};
    return &table;
}

}  // namespace

Result<const MixerLibrary*> MixerLibrary::Get() {
    // Load runs once, as the static's initialiser. A failure is kept as well, so later calls do
    // not try again.
    static const Result<const MixerLibrary*> library = Load();
    return library;
}

}  // namespace engine
