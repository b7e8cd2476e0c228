#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The part of a window the game lays out in: the whole window when it is 9:16 or narrower (the
// canvas matches its width), else the widest 9:16 area of its full height, centred, with bars left
// and right. Pixels, origin at the bottom-left.
struct PortraitArea {
    glm::ivec2 offset{0, 0};
    glm::ivec2 size{0, 0};

    static constexpr float ASPECT = 9.0f / 16.0f;  // width over height

    static PortraitArea Of(glm::ivec2 window);
    bool FillsWindow(glm::ivec2 window) const { return offset == glm::ivec2(0) && size == window; }
    glm::vec2 FromWindow(glm::vec2 windowPixels) const { return windowPixels - glm::vec2(offset); }
};

}  // namespace engine
