#include "engine/window/image_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

Result<Image> FromSurface(SDL_Surface* surface, const std::string& what) {
    if (!surface) return Error{"image: cannot read " + what + ": " + IMG_GetError()};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return Error{"image: cannot convert " + what + ": " + SDL_GetError()};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.At(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

Result<void> SavePng(const Image& image, const std::string& path) {
    if (image.Empty()) return Error{"image: nothing to save to " + path};
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Error{std::string("image: ") + SDL_GetError()};
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    if (!file) {
        SDL_FreeSurface(surface);
        return Error{"image: cannot write " + path + ": " + SDL_GetError()};
    }
    const bool encoded = IMG_SavePNG_RW(surface, file, 0) == 0;
    std::string problem = encoded ? std::string() : std::string(IMG_GetError());
    SDL_FreeSurface(surface);
    // A full disk often shows only when the buffered rest is flushed on close: that counts too.
    const bool closed = SDL_RWclose(file) == 0;
    if (encoded && !closed) problem = SDL_GetError();
    if (!encoded || !closed) {
        // No cut-off picture is left behind to pass for a screenshot.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
        return Error{"image: cannot write " + path + ": " + problem};
    }
    return {};
}

Result<Image> LoadImageFile(const std::string& path) {
    return FromSurface(IMG_Load(path.c_str()), path);
}

Result<Image> DecodeImage(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return Error{"image: no bytes to decode"};
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return FromSurface(IMG_Load_RW(stream, 1), "downloaded image");
}

}  // namespace engine
