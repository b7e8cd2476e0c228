/*
 * Moves pictures between encoded bytes and Image or Texture objects through SDL2_image. Bytes of
 * unknown origin go through DecodePicture, which reads the announced size, applies the side and
 * pixel limits, walks the chunks of a PNG and only then lets the library decode; LoadPictureFile
 * and DecodeImage both end there. LoadImageFile skips those checks and hands the path straight to
 * the library. Both decoding routes finish in FromSurface, which brings the result to RGBA. Every
 * route that decodes or encodes asks ImageLibrary::Get first and passes its error on. Failures
 * come back as Error values with a message.
 */
#include "engine/window/image_file.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <filesystem>
#include <system_error>
#include "engine/render/texture.h"
#include "engine/window/image_library.h"
#include "engine/window/sdl_surface.h"

namespace engine {

namespace {

// Takes ownership of `decoded`, which may be null: that is how the decoder reports failure, and
// its reason is then in IMG_GetError.
Result<Image> FromSurface(SDL_Surface* decoded, const std::string& what) {
    const Surface surface(decoded);
    if (!surface) return Error{"image: cannot read " + what + ": " + IMG_GetError()};
    const Surface rgba = ToRgba(surface);
    if (!rgba) return Error{"image: cannot convert " + what + ": " + SDL_GetError()};
    return CopyRgbaPixels(rgba);
}

// Reads `count` bytes, at most 4, most significant first: 0x01 0x40 gives 320. The caller checks
// that they lie inside `bytes`.
uint32_t BigEndian(std::span<const uint8_t> bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    return value;
}

// The 24 bytes needed are 8 of signature, 4 of chunk length, 4 of type, 4 of width and 4 of
// height, hence the type at 12 and the sizes at 16 and 20.
Result<glm::ivec2> PngSize(std::span<const uint8_t> bytes) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return Error{"PNG without a header"};
    const uint32_t width = BigEndian(bytes, 16, 4);
    const uint32_t height = BigEndian(bytes, 20, 4);
    // The upper bound keeps the casts to int below from turning a size negative.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return Error{"PNG of no size"};
    return glm::ivec2(static_cast<int>(width), static_cast<int>(height));
}

// Every chunk of a PNG must lie inside the bytes, up to its IEND: the decoder, handed a chunk that
// runs past the end, reads on at the end of the stream and warns forever.
Result<void> CheckPngChunks(std::span<const uint8_t> bytes) {
    size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and checksum. This condition also
    // keeps the subtraction below from wrapping around.
    while (at + 12 <= bytes.size()) {
        const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
        if (length > bytes.size() - at - 12)
            return Error{"PNG chunk at byte " + std::to_string(at) + " runs past the end"};
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return {};
        // An IHDR at 8 with 13 bytes of data leads to the next chunk at 33.
        at += 12 + length;
    }
    return Error{"PNG ends before its IEND chunk"};
}

Result<glm::ivec2> JpegSize(std::span<const uint8_t> bytes) {
    // Walk the marker segments up to the first start-of-frame, which holds the size.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return Error{"JPEG with a broken marker"};
        const uint8_t marker = bytes[at + 1];
        // A marker may be preceded by extra 0xFF fill bytes; stepping by one lets the last of them
        // pair with the marker code.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const uint32_t length = BigEndian(bytes, at + 2, 2);
        // The length counts its own two bytes, so less than 2 is impossible.
        if (length < 2) return Error{"JPEG with a broken segment"};
        // Codes C4, C8 and CC fall inside the start-of-frame range but mark other segments, which
        // carry no picture size.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Marker, length, one byte of sample precision, height and width make 9 bytes; height
            // comes before width.
            if (at + 9 > bytes.size()) break;
            const int height = static_cast<int>(BigEndian(bytes, at + 5, 2));
            const int width = static_cast<int>(BigEndian(bytes, at + 7, 2));
            if (width == 0 || height == 0) return Error{"JPEG of no size"};
            return glm::ivec2(width, height);
        }
        at += 2 + length;
    }
    return Error{"JPEG without a frame header"};
}

}  // namespace

Result<PictureHeader> ReadPictureHeader(std::span<const uint8_t> bytes) {
    static constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PictureHeader header;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) {
        header.format = PictureFormat::Png;
        auto size = PngSize(bytes);
        if (!size) return Error{size.error()};
        header.size = *size;
        return header;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        header.format = PictureFormat::Jpeg;
        auto size = JpegSize(bytes);
        if (!size) return Error{size.error()};
        header.size = *size;
        return header;
    }
    return Error{"not a PNG or JPEG picture"};
}

Result<Image> DecodePicture(std::span<const uint8_t> bytes, const std::string& what, int maxSide) {
    auto header = ReadPictureHeader(bytes);
    if (!header) return Error{"image: cannot read " + what + ": " + header.error()};
    if (header->size.x > maxSide || header->size.y > maxSide) {
        return Error{"image: " + what + " is " + std::to_string(header->size.x) + " x " +
                     std::to_string(header->size.y) + " pixels, more than " + std::to_string(maxSide) +
                     " a side"};
    }
    // The side limit alone is not enough: 4096 x 4096 is 16,777,216 pixels, over the 16,000,000
    // allowed. The product is taken in 64 bits because a caller's larger `maxSide` could overflow
    // an int.
    if (static_cast<int64_t>(header->size.x) * header->size.y > MAX_PICTURE_PIXELS) {
        return Error{"image: " + what + " is " + std::to_string(header->size.x) + " x " +
                     std::to_string(header->size.y) + " pixels, more than " +
                     std::to_string(MAX_PICTURE_PIXELS / 1'000'000) + " megapixels"};
    }
    if (header->format == PictureFormat::Png) {
        if (auto chunks = CheckPngChunks(bytes); !chunks)
            return Error{"image: cannot read " + what + ": " + chunks.error()};
    }
    const Result<const ImageLibrary*> decoders = ImageLibrary::Get();
    if (!decoders) return Error{decoders.error()};
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const char* type = header->format == PictureFormat::Png ? "PNG" : "JPG";
    // The 1 makes the library close `stream`, on failure too. The stream reads `bytes` in place,
    // so they must outlive this call.
    auto image = FromSurface((*decoders)->loadTypedStream(stream, 1, type), what);
    if (!image) return image;
    // The decoder is the judge of the size too: a header may lie.
    if (image->width != header->size.x || image->height != header->size.y) {
        return Error{"image: " + what + " decodes to another size than its header says"};
    }
    return image;
}

Result<std::shared_ptr<const Texture>> LoadPictureFile(const std::string& path, int maxSide) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Error{"image: cannot open " + path};
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto image = DecodePicture(bytes, path, maxSide);
    if (!image) return Error{image.error()};
    return std::shared_ptr<const Texture>(std::make_shared<Texture>(std::move(*image), path));
}

Result<void> SavePng(const Image& image, const std::string& path) {
    if (image.Empty()) return Error{"image: nothing to save to " + path};
    const Result<const ImageLibrary*> encoder = ImageLibrary::Get();
    if (!encoder) return Error{encoder.error()};
    // The surface borrows the image's pixels rather than copying them, with rows packed at 4 bytes
    // a pixel.
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                       image.height, 32, image.width * 4,
                                                       SDL_PIXELFORMAT_RGBA32));
    if (!surface) return Error{std::string("image: ") + SDL_GetError()};
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    if (!file) return Error{"image: cannot write " + path + ": " + SDL_GetError()};
    // The 0 leaves the file open, so that the result of closing it can be checked below.
    const bool encoded = (*encoder)->savePngStream(surface.get(), file, 0) == 0;
    // The message is copied now, before later SDL calls can replace it.
    std::string problem = encoded ? std::string() : std::string(IMG_GetError());
    surface.reset();
    // A full disk often shows only when the buffered rest is flushed on close: that counts too.
    const bool closed = SDL_RWclose(file) == 0;
    if (encoded && !closed) problem = SDL_GetError();
    if (!encoded || !closed) {
        // No cut-off picture is left behind to pass for a screenshot.
        std::error_code ignored;
        // Only a regular file is removed, so a path naming a device stays. The error_code
        // overloads keep a failed cleanup from throwing over the real error.
        if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
        return Error{"image: cannot write " + path + ": " + problem};
    }
    return {};
}

Result<Image> LoadImageFile(const std::string& path) {
    const Result<const ImageLibrary*> decoders = ImageLibrary::Get();
    if (!decoders) return Error{decoders.error()};
    return FromSurface((*decoders)->loadFile(path.c_str()), path);
}

Result<Image> DecodeImage(const std::vector<uint8_t>& bytes) {
    // Empty input gets its own message instead of being reported as an unknown format.
    if (bytes.empty()) return Error{"image: no bytes to decode"};
    return DecodePicture(bytes, "downloaded image");
}

}  // namespace engine
