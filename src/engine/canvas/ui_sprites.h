#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

// The game's UI sprites, all made in code: the renderer's icon atlas ("jewel", "star", "question",
// "play", "check", "lock", ...) plus icons it lacks, drawn the same way into a second distance-field
// atlas: "video" (a film camera with a play mark), "rays" (a burst behind rewards), "dot", "close"
// (the cross of a popup's close button), "coin", "trophy"; and shapes: "panel" (a rounded
// rectangle), "pill", "circle_shape", "shadow".
class UiSprites {
public:
    explicit UiSprites(std::shared_ptr<const SpriteAtlas> atlas = nullptr);

    // Null when unknown.
    const Sprite* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    const std::shared_ptr<const SpriteAtlas>& Atlas() const { return atlas_; }
    const std::shared_ptr<const Texture>& ExtraTexture() const { return extra_; }

private:
    std::shared_ptr<const SpriteAtlas> atlas_;
    std::shared_ptr<const Texture> extra_;
    std::unordered_map<std::string, Sprite> sprites_;
};

}  // namespace engine
