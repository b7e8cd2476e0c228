#include "engine/window/app_icon.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
namespace {

// Signed distance to a rounded box of half extents `half` and corner radius `radius`, in the
// same units as `point` (relative to the box centre).
float RoundedBoxDistance(glm::vec2 point, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(point) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Coverage of a shape from its signed distance, one pixel of antialiasing.
float Coverage(float distance, float pixel) {
    return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f);
}

glm::vec4 Over(glm::vec4 below, glm::vec4 colour, float coverage) {
    const float alpha = colour.a * coverage;
    const float outAlpha = alpha + below.a * (1.0f - alpha);
    if (outAlpha <= 0.0f) return glm::vec4(0.0f);
    const glm::vec3 rgb =
        (glm::vec3(colour) * alpha + glm::vec3(below) * below.a * (1.0f - alpha)) / outAlpha;
    return {rgb, outAlpha};
}

}  // namespace

Image DrawAppIcon(int size) {
    Image image(size, size);
    const float pixel = 2.0f / static_cast<float>(size);
    const glm::vec4 top{0.62f, 0.52f, 0.93f, 1.0f};     // lilac
    const glm::vec4 bottom{0.20f, 0.72f, 0.70f, 1.0f};  // teal
    const glm::vec4 wall{0.93f, 0.33f, 0.38f, 1.0f};
    const glm::vec4 runner{1.0f, 1.0f, 1.0f, 1.0f};
    const glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.18f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // -1..1 across the icon, y up.
            const glm::vec2 p{(x + 0.5f) * pixel - 1.0f, 1.0f - (y + 0.5f) * pixel};
            glm::vec4 colour(0.0f);
            const float tile = RoundedBoxDistance(p, {0.94f, 0.94f}, 0.36f);
            colour = Over(colour, glm::mix(bottom, top, p.y * 0.5f + 0.5f), Coverage(tile, pixel));
            // The wall: two blocks left and right of a tall opening.
            const float leftBlock = RoundedBoxDistance(p - glm::vec2(-0.56f, -0.02f), {0.26f, 0.56f}, 0.06f);
            const float rightBlock = RoundedBoxDistance(p - glm::vec2(0.56f, -0.02f), {0.26f, 0.56f}, 0.06f);
            const float blocks = std::min(leftBlock, rightBlock);
            colour = Over(colour, shadow, Coverage(blocks + 0.02f, pixel * 6.0f) * Coverage(tile, pixel));
            colour = Over(colour, wall, Coverage(blocks, pixel));
            // The runner, tall and thin, stepping through the opening.
            const float body = RoundedBoxDistance(p - glm::vec2(0.0f, -0.06f), {0.13f, 0.44f}, 0.13f);
            colour = Over(colour, shadow, Coverage(body + 0.02f, pixel * 6.0f));
            colour = Over(colour, runner, Coverage(body, pixel));
            uint8_t* out = image.At(x, y);
            for (int c = 0; c < 4; ++c) {
                out[c] = static_cast<uint8_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return image;
}

}  // namespace engine
