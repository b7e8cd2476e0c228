#pragma once

#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/render/image.h"

namespace engine {

// PNG and JPEG files through SDL2_image: screenshots out, downloaded pictures in.
Result<void> SavePng(const Image& image, const std::string& path);
Result<Image> LoadImageFile(const std::string& path);
Result<Image> DecodeImage(const std::vector<uint8_t>& bytes);

}  // namespace engine
