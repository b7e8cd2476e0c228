#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// An 8-bit RGBA picture in memory, rows from the top. Textures, screenshots and generated sprites
// all pass through it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, straight (not premultiplied) alpha

    Image() = default;
    Image(int width, int height);

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    // Colour at a pixel in [0, 1], for tests and probes.
    glm::vec4 ColorAt(int x, int y) const;
    void FlipRows();
};

// A channel in [0, 1] (clamped) as a byte, rounded half away from zero exactly as std::lround does.
// Generated pictures convert millions of channels at start-up, and std::lround is a library call.
inline uint8_t ChannelToByte(float unit) {
    if (!(unit > 0.0f)) return 0;
    if (unit >= 1.0f) return 255;
    const float scaled = unit * 255.0f;
    const int whole = static_cast<int>(scaled);
    return static_cast<uint8_t>(scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

}  // namespace engine
