// The browser build links what the desktop loads on demand: a library "opens" as its entry in a
// static table of the calls the game resolves.
#include "engine/platform/shared_library.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>

namespace engine {
namespace {

struct Symbol {
    const char* name;
    void* address;
};

// An initializer_list only refers to its entries. They last because the table in Linked, which
// they initialise, is static.
struct LinkedLibrary {
    const char* soname;
    std::initializer_list<Symbol> symbols;
};

// Erases the function's type so that different calls fit one table. Whoever calls the address must
// cast it back to the exact signature, as WebAssembly traps on a mismatched indirect call.
template <class Function>
void* Address(Function* function) {
    return reinterpret_cast<void*>(function);
}

// The name must match in full, version suffix included. The result points into the static table,
// so it stays valid and nobody frees it.
const LinkedLibrary* Linked(const std::string& soname) {
    static const LinkedLibrary libraries[] = {
        {"libSDL2_mixer-2.0.so.0",
         {{"Mix_OpenAudioDevice", Address(&Mix_OpenAudioDevice)},
          {"Mix_AllocateChannels", Address(&Mix_AllocateChannels)},
          {"Mix_LoadWAV_RW", Address(&Mix_LoadWAV_RW)},
          {"Mix_FreeChunk", Address(&Mix_FreeChunk)},
          {"Mix_PlayChannelTimed", Address(&Mix_PlayChannelTimed)},
          {"Mix_HaltChannel", Address(&Mix_HaltChannel)},
          {"Mix_GroupOldest", Address(&Mix_GroupOldest)},
          {"Mix_Playing", Address(&Mix_Playing)},
          {"Mix_Volume", Address(&Mix_Volume)},
          {"Mix_VolumeMusic", Address(&Mix_VolumeMusic)},
          {"Mix_CloseAudio", Address(&Mix_CloseAudio)}}},
        {"libSDL2_image-2.0.so.0",
         {{"IMG_Load", Address(&IMG_Load)},
          {"IMG_LoadTyped_RW", Address(&IMG_LoadTyped_RW)},
          {"IMG_SavePNG_RW", Address(&IMG_SavePNG_RW)}}},
    };
    for (const LinkedLibrary& library : libraries) {
        if (soname == library.soname) return &library;
    }
    return nullptr;
}

}  // namespace

Result<SharedLibrary> SharedLibrary::Open(const std::string& soname) {
    const LinkedLibrary* library = Linked(soname);
    if (library == nullptr) return Error{"cannot load " + soname + ": the browser build does not link it"};
    // The table entry stands in for a system library handle. const is cast away only to fit the
    // handle's type, and Find restores it before reading.
    return SharedLibrary(const_cast<LinkedLibrary*>(library), soname);
}

void* SharedLibrary::Find(const char* name) {
    const auto* library = static_cast<const LinkedLibrary*>(handle_);
    for (const Symbol& symbol : library->symbols) {
        if (std::strcmp(symbol.name, name) == 0) return symbol.address;
    }
    // Only the first miss is kept, so a caller can look up a whole batch and then ask MissingError
    // once: if A and then B are missing, the error names A.
    if (firstMissing_.empty()) firstMissing_ = name;
    return nullptr;
}

Result<void> SharedLibrary::MissingError() const {
    if (firstMissing_.empty()) return {};
    return Error{soname_ + " has no " + firstMissing_};
}

}  // namespace engine
