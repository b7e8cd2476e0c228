#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include <SDL2/SDL.h>

#include "engine/render/image.h"

namespace engine {

// An SDL surface that frees itself.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The surface's pixels as RGBA bytes, or an empty surface when SDL cannot convert it.
inline Surface ToRgba(const Surface& source) {
    return Surface(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Copies an RGBA surface's rows into an image.
inline Image CopyRgbaPixels(const Surface& rgba) {
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            image.At(0, y),
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

}  // namespace engine
