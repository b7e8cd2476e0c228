/*
 * Takes images by move and raises the version on replacement, so stale copies can be detected.
 */
#include "engine/render/texture.h"

namespace engine {

Texture::Texture(Image image, std::string name, TextureFilter filter)
    : image_(std::move(image)), name_(std::move(name)), filter_(filter) {}

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

}  // namespace engine
