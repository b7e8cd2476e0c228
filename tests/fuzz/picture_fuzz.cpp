// Downloaded pictures through the game's own loader: the header check, then PNG or JPEG decoding
// with the size rule, at the default bound and at a small one.
#include <span>

#include "engine/window/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    (void)engine::ReadPictureHeader(bytes);
    (void)engine::DecodePicture(bytes, "fuzz picture");
    (void)engine::DecodePicture(bytes, "fuzz picture", 64);
    return 0;
}
