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
// picture: "video" (a film camera, on buttons that play a rewarded video) and "rays" (a burst behind
// rewards); the names "close" (the cross of a popup's close button) and "dot" (a round dot) for
// atlas icons; and shapes drawn exactly at any size: "panel" (a rounded rectangle), "pill" and
// "shadow".
class UiSprites {
public:
    // Pictures made here (not `atlas`) are painted unless CurrentPictureUse() says nobody looks.
    explicit UiSprites(std::shared_ptr<const SpriteAtlas> atlas = nullptr);

    // Starts drawing the sprites on a worker thread, so that the pictures are ready by the time
    // the first canvas asks (the app calls it before it opens the window, which takes a while).
    // A second call while a drawing waits to be taken does nothing.
    static void PrepareInBackground();
    // The sprites PrepareInBackground drew (waiting for the worker if need be), or drawn now
    // when none wait: the same pictures either way.
    static std::unique_ptr<UiSprites> Take();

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
