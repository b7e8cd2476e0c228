/*
 * Checks reading picture headers and decoding PNG data, from memory and from disk. Valid PNG bytes
 * are made by saving a small image and reading it back; the failure cases then damage such bytes
 * at fixed header offsets, so that each one trips a different check.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/texture.h"
#include "engine/window/image_file.h"

using namespace engine;

namespace {

std::vector<uint8_t> PngBytes(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.At(x, y)[0] = 200;
    const auto path = std::filesystem::temp_directory_path() / "velloway_picture_test.png";
    EXPECT_TRUE(SavePng(image, path.string()));
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The stream is still open here; the bytes have already been copied out of it.
    std::filesystem::remove(path);
    return bytes;
}

TEST(PictureFile, PngDecodesIntoATextureAndItsHeaderTellsItsSize) {
    const std::vector<uint8_t> png = PngBytes(6, 3);
    auto header = ReadPictureHeader(png);
    ASSERT_TRUE(header) << header.error();
    EXPECT_EQ(header->format, PictureFormat::Png);
    EXPECT_EQ(header->size, glm::ivec2(6, 3));

    const auto path = std::filesystem::temp_directory_path() / "velloway_picture_load.png";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    auto texture = LoadPictureFile(path.string());
    // Removed before the assertions, so that a failing one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(texture) << texture.error();
    EXPECT_EQ((*texture)->Width(), 6);
    EXPECT_EQ((*texture)->Height(), 3);
    EXPECT_EQ((*texture)->GetImage().At(2, 1)[0], 200);
}

TEST(PictureFile, JpegHeaderGivesItsFrameSize) {
    // Start of image, an APP0 segment, then a baseline frame of 640 x 480.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF,
                                       0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03};
    auto header = ReadPictureHeader(jpeg);
    ASSERT_TRUE(header) << header.error();
    EXPECT_EQ(header->format, PictureFormat::Jpeg);
    // A JPEG frame stores height before width: 0x01E0 is 480 and 0x0280 is 640.
    EXPECT_EQ(header->size, glm::ivec2(640, 480));
}

TEST(PictureFile, WhatDoesNotDecodeOrIsTooLargeIsAnErrorNotAPicture) {
    std::vector<uint8_t> corrupt = PngBytes(8, 8);
    corrupt.resize(40);  // header intact, pixel data cut off
    std::vector<uint8_t> huge = PngBytes(1, 1);
    // The width is a big-endian number at bytes 16 to 19, after the 8-byte signature and the
    // chunk's length and type. 0x1388 is 5000.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = 0x88;  // claims 5000 pixels wide
    // A chunk announcing more bytes than the file has: the decoder would read on past the end.
    std::vector<uint8_t> overlong = PngBytes(4, 3);
    // The length field says 0x07DE, or 2014 bytes, while only 7 bytes of data and a 4-byte
    // checksum follow.
    const uint8_t time[] = {0x00, 0x00, 0x07, 0xDE, 't',  'I', 'M', 'E', 7, 0xEB,
                            1,    5,    2,    0x24, 0x0D, 0,   0,   0,   0};
    // The signature takes 8 bytes and the header chunk 25, so offset 33 is where the next chunk
    // starts.
    overlong.insert(overlong.begin() + 33, std::begin(time), std::end(time));
    std::vector<uint8_t> square = PngBytes(1, 1);
    // Sets the low bytes of width and height to 0x1000. Each side is just within the limit, but
    // 4096 x 4096 is 16,777,216 pixels.
    square[18] = square[22] = 0x10, square[19] = square[23] = 0x00;  // claims 4096 x 4096
    const std::string text = "<html>not found</html>";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "not a PNG or JPEG"},
        {"text", {text.begin(), text.end()}, "not a PNG or JPEG"},
        {"truncated", corrupt, "cannot read"},
        {"a chunk past the end", overlong, "runs past the end"},
        {"huge header", huge, "more than 4096"},
        {"one pixel too wide", PngBytes(MAX_PICTURE_SIDE + 1, 1), "more than 4096"},
        {"every side allowed, too many pixels", square, "more than 16 megapixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = DecodePicture(c.bytes, "banner.png");
        ASSERT_FALSE(image);
        EXPECT_NE(image.error().find(c.message), std::string::npos) << image.error();
        EXPECT_NE(image.error().find("banner.png"), std::string::npos) << image.error();
    }
    // The limit itself is allowed; only one pixel more fails above.
    EXPECT_TRUE(DecodePicture(PngBytes(MAX_PICTURE_SIDE, 1), "wide.png"));
    EXPECT_FALSE(LoadPictureFile("/nonexistent/picture.png"));
}

}  // namespace
