#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/result.h"
#include "engine/render/image.h"

namespace engine {

class Texture;

// The largest picture taken from a file or a download, per side: anything bigger would cost more
// memory than any screen of the game can show.
inline constexpr int MAX_PICTURE_SIDE = 4096;
// Decoded pixels a downloaded picture may have: 16 megapixels (64 MB as RGBA).
inline constexpr int64_t MAX_PICTURE_PIXELS = 16'000'000;

enum class PictureFormat { Png, Jpeg };

// The format and pixel size a PNG or JPEG announces in its header, read before anything is decoded
// so that a huge or foreign file is refused cheaply. Any other content is an error.
struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    glm::ivec2 size{0};
};
Result<PictureHeader> ReadPictureHeader(std::span<const uint8_t> bytes);

// PNG and JPEG files through SDL2_image: screenshots out, downloaded pictures in.
Result<void> SavePng(const Image& image, const std::string& path);
// Any format SDL2_image reads, at any size (the game's own files and tests).
Result<Image> LoadImageFile(const std::string& path);
// A PNG or JPEG of at most `maxSide` pixels a side and MAX_PICTURE_PIXELS in all; anything else, a truncated
// or corrupt file included, is an error naming `what`.
Result<Image> DecodePicture(std::span<const uint8_t> bytes, const std::string& what,
                            int maxSide = MAX_PICTURE_SIDE);
Result<Image> DecodeImage(const std::vector<uint8_t>& bytes);
// A PNG or JPEG file decoded into a texture UI images can show (UiImage::texture).
Result<std::shared_ptr<const Texture>> LoadPictureFile(const std::string& path,
                                                       int maxSide = MAX_PICTURE_SIDE);

}  // namespace engine
