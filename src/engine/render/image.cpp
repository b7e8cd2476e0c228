/*
 * Creates zero-filled RGBA pictures, reads single pixels as floats and reverses the row order in
 * place.
 */
#include "engine/render/image.h"

#include <algorithm>

namespace engine {

Image::Image(int width, int height)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height * 4, 0) {}

glm::vec4 Image::ColorAt(int x, int y) const {
    const uint8_t* p = At(x, y);
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::FlipRows() {
    const size_t row = static_cast<size_t>(width) * 4;
    // Stops at the middle: with 5 rows, 0 swaps with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (height - 1 - y) * row);
    }
}

}  // namespace engine
