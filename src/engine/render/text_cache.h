#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/text_rasterizer.h"
#include "engine/render/texture.h"

namespace engine {

// Keeps rendered lines of text as textures so that a label that does not change costs nothing after
// its first frame; lines not drawn for a while are dropped.
class TextCache {
public:
    struct Line {
        std::shared_ptr<const Texture> texture;  // null for an empty line
        glm::ivec2 size{0};                      // pixels, outline included
    };

    // Without a rasterizer (no fonts on this machine) text measures roughly and draws nothing.
    explicit TextCache(std::shared_ptr<TextRasterizer> rasterizer, int keepFrames = 180);

    // `family` as TextRasterizer takes it: empty for the game's own font.
    const Line& Get(std::string_view text, FontWeight weight, int pixelSize, int outlinePixels,
                    std::string_view family = {});
    glm::ivec2 Measure(std::string_view text, FontWeight weight, int pixelSize, std::string_view family = {});
    int LineHeight(FontWeight weight, int pixelSize, std::string_view family = {});
    bool HasFonts() const { return rasterizer_ != nullptr; }

    // Ages entries; call once a frame.
    void NextFrame();
    size_t Size() const { return lines_.size(); }

private:
    struct Entry {
        Line line;
        uint64_t lastUsed = 0;
    };

    // The key of a line as the maps hold it, written into storage kept between calls: a lookup
    // allocates nothing.
    const std::string& KeyOf(std::string_view text, FontWeight weight, int pixelSize, int outlinePixels,
                             std::string_view family);

    std::shared_ptr<TextRasterizer> rasterizer_;
    std::string key_;
    int keepFrames_;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Entry> lines_;
    std::unordered_map<std::string, glm::ivec2> measures_;
};

}  // namespace engine
