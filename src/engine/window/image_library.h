#pragma once

#include <SDL2/SDL_image.h>

#include "engine/base/result.h"

namespace engine {

// SDL2_image, loaded the first time a picture is decoded or a PNG written rather than when the
// game starts: it brings libtiff, libwebp, libjpeg and their compressors with it, and a run that
// takes no screenshot and shows no downloaded picture needs none of them. Once loaded it stays.
struct ImageLibrary {
    decltype(&::IMG_Load) loadFile = nullptr;
    decltype(&::IMG_LoadTyped_RW) loadTypedStream = nullptr;
    decltype(&::IMG_SavePNG_RW) savePngStream = nullptr;

    // Loads the library on the first call (from any thread; later calls wait for the first);
    // every call answers the same table, or the same error naming what is missing.
    static Result<const ImageLibrary*> Get();
};

}  // namespace engine
