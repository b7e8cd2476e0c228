/*
 * Paints a square white image whose alpha is the squared falloff from centre to rim, and moves it
 * into a new texture.
 */
#include "engine/render/soft_dot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/render/image.h"

namespace engine {

std::shared_ptr<const Texture> MakeSoftDotTexture(int size, std::string name) {
    Image image(size, size);
    const float extent = static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps the dot symmetric: at size 64 the outer columns land
            // on -0.984 and 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / extent * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / extent * 2.0f - 1.0f;
            // Without the clamp, corners beyond radius 1 would go negative and turn visible again
            // when squared.
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* pixel = image.At(x, y);
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<uint8_t>(255.0f * falloff * falloff);
        }
    }
    return std::make_shared<Texture>(std::move(image), std::move(name));
}

}  // namespace engine
