#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

// The game's icons, drawn once at start-up from signed distance functions into one texture.
// Each cell keeps RGB as the icon's own shading (white for plain icons, facets for the jewel) and
// alpha as the distance to the edge, so icons stay sharp and antialiased at any size and can be
// outlined. Names: "jewel", "star", "heart", "check", "cross", "question", "play", "sound_on",
// "sound_off", "arrow", "dots", "circle", "ring", "lock", "gear", "home", "plus", "pause".
class SpriteAtlas {
public:
    static constexpr int CELL_SIZE = 128;
    // The icon's shape spans the cell's inner 2 x 2 units; this much more is margin for the field.
    static constexpr float CELL_MARGIN = 0.22f;
    static constexpr float DISTANCE_SPREAD = 0.2f;  // units of the icon's 2 x 2 box per 0.5 of alpha

    // Without `paint` the texture keeps its size and every sprite its place, but its pixels stay
    // clear (for a run that shows nothing).
    explicit SpriteAtlas(bool paint = true);

    const std::shared_ptr<const Texture>& AtlasTexture() const { return texture_; }
    // A soft round dot for particles and glows (plain alpha, not a distance field).
    const std::shared_ptr<const Texture>& SoftDotTexture() const { return softDot_; }
    // Null when unknown.
    const Sprite* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::shared_ptr<const Texture> texture_;
    std::shared_ptr<const Texture> softDot_;
    std::unordered_map<std::string, Sprite> sprites_;
};

}  // namespace engine
