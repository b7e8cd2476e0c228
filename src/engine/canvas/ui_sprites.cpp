/*
 * Builds a table of named sprites from the icon atlas, two icons computed pixel by pixel, and a
 * few exact shapes. The constructor does all the work, and lookups afterwards only read the map.
 * PrepareInBackground can run that constructor on a worker, and Take collects the result through a
 * future guarded by a mutex.
 */
#include "engine/canvas/ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/base/background_work.h"
#include "engine/canvas/picture_use.h"
#include "engine/render/image.h"
#include "engine/render/sdf.h"

namespace engine {

namespace {

// Side of one icon's square in the picture, in pixels.
constexpr int CELL = 192;
// The icon's 2 x 2 box plus a little room for antialiasing at the edge.
constexpr float EXTENT = 1.04f;

// Coverage and brightness of an icon at a point of its 2 x 2 box.
struct Sample {
    // Signed, in icon units: negative inside the shape, zero on its edge.
    float distance;
    float shade = 1.0f;
    // Multiplied into the coverage, for parts that fade out.
    float alpha = 1.0f;
};

using IconFunction = std::function<Sample(glm::vec2)>;

Sample FilmCamera(glm::vec2 p) {
    const float body = sdf::Box(p - glm::vec2(-0.22f, -0.18f), {0.62f, 0.46f}, 0.14f);
    // Subtracting a constant from a distance grows the shape by that much and rounds its corners.
    const float lens = sdf::Triangle(p, {0.38f, -0.18f}, {0.95f, 0.22f}, {0.95f, -0.58f}) - 0.04f;
    const float reelA = sdf::Circle(p - glm::vec2(-0.52f, 0.58f), 0.28f);
    const float reelB = sdf::Circle(p - glm::vec2(0.08f, 0.58f), 0.28f);
    float shape = sdf::Union(sdf::Union(body, lens), sdf::Union(reelA, reelB));
    // A play mark cut into the body, so it reads as "watch a video" even at button size.
    const float play = sdf::Triangle(p, {-0.42f, 0.04f}, {-0.42f, -0.40f}, {0.0f, -0.18f}) - 0.02f;
    shape = sdf::Subtract(shape, play);
    // The reels reach down to 0.58 - 0.28 = 0.3, so from there up they are drawn slightly darker.
    return {shape, p.y > 0.3f ? 0.92f : 1.0f};
}

// Folds the angle into one 30 degree wedge, so a single ray's formula serves all 12. A ray reaches
// 0.26 of a wedge, 7.8 degrees, to each side: a point at 40 degrees is 10 from the nearest ray's
// middle and so lies outside it.
Sample Rays(glm::vec2 p) {
    constexpr int RAYS = 12;
    const float radius = glm::length(p);
    const float angle = std::atan2(p.y, p.x);
    const float wedge = glm::two_pi<float>() / RAYS;
    // Distance to the middle of the nearest ray, as an arc length, against half a ray's width.
    const float offset = std::abs(std::remainder(angle, wedge));
    const float distance = (offset - wedge * 0.26f) * std::max(radius, 0.05f);
    // Rays fade towards the rim and stay clear of the centre, where the reward sits.
    const float fade = std::clamp((1.0f - radius) * 1.6f, 0.0f, 1.0f) * std::clamp(radius * 4.0f, 0.0f, 1.0f);
    // The larger of the two distances cuts the rays off at the unit circle.
    return {std::max(distance, radius - 1.0f), 1.0f, fade};
}

// Without `paint` the picture keeps its full size but no icon is drawn, so texture coordinates
// come out the same either way.
Image Draw(const std::vector<std::pair<std::string, IconFunction>>& icons, int columns, bool paint) {
    const int rows = static_cast<int>((icons.size() + columns - 1) / columns);
    Image image(columns * CELL, rows * CELL);
    const float pixel = 2.0f * EXTENT / CELL;
    for (std::size_t i = 0; paint && i < icons.size(); ++i) {
        const int cellX = static_cast<int>(i % columns) * CELL;
        const int cellY = static_cast<int>(i / columns) * CELL;
        for (int y = 0; y < CELL; ++y) {
            for (int x = 0; x < CELL; ++x) {
                // Samples at pixel centres. y is negated because picture rows run downwards while
                // icon coordinates run up.
                const glm::vec2 p(((x + 0.5f) / CELL * 2.0f - 1.0f) * EXTENT,
                                  -((y + 0.5f) / CELL * 2.0f - 1.0f) * EXTENT);
                const Sample sample = icons[i].second(p);
                // Coverage falls from 1 to 0 across one pixel, centred on the edge, where it is
                // 0.5.
                const float coverage = std::clamp(0.5f - sample.distance / pixel, 0.0f, 1.0f) * sample.alpha;
                uint8_t* px = image.At(cellX + x, cellY + y);
                const auto shade =
                    static_cast<uint8_t>(std::lround(std::clamp(sample.shade, 0.0f, 1.0f) * 255));
                // The shade is written even where alpha is 0, so filtering at an edge does not mix
                // in a dark fringe.
                px[0] = px[1] = px[2] = shade;
                px[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
            }
        }
    }
    return image;
}

std::mutex preparedMutex;
// Valid from PrepareInBackground until Take moves it out; guarded by preparedMutex.
std::future<std::unique_ptr<UiSprites>> prepared;

}  // namespace

void UiSprites::PrepareInBackground() {
    const std::lock_guard lock(preparedMutex);
    if (prepared.valid()) return;
    prepared = StartInBackground([] { return std::make_unique<UiSprites>(); });
}

// The future is moved out under the lock but waited for outside it, so a slow drawing does not
// block other callers. The move leaves `prepared` empty, so another Take makes its own set and
// PrepareInBackground can start afresh.
std::unique_ptr<UiSprites> UiSprites::Take() {
    std::future<std::unique_ptr<UiSprites>> waiting;
    {
        const std::lock_guard lock(preparedMutex);
        waiting = std::move(prepared);
    }
    return waiting.valid() ? waiting.get() : std::make_unique<UiSprites>();
}

UiSprites::UiSprites(std::shared_ptr<const SpriteAtlas> atlas) : atlas_(std::move(atlas)) {
    const bool paint = CurrentPictureUse() == PictureUse::Shown;
    if (!atlas_) atlas_ = std::make_shared<SpriteAtlas>(paint);
    for (const std::string& name : atlas_->Names()) sprites_.emplace(name, *atlas_->Find(name));
    for (const auto& [alias, name] : {std::pair{"close", "cross"}, std::pair{"dot", "circle"}}) {
        if (const Sprite* found = atlas_->Find(name)) {
            Sprite sprite = *found;
            sprite.name = alias;
            // Does not replace an atlas sprite that already has the alias's name, whereas the
            // icons below do replace one of the same name.
            sprites_.emplace(alias, sprite);
        }
    }

    const std::vector<std::pair<std::string, IconFunction>> icons{{"video", FilmCamera}, {"rays", Rays}};
    constexpr int COLUMNS = 2;
    Image image = Draw(icons, COLUMNS, paint);
    const float width = static_cast<float>(image.width);
    const float height = static_cast<float>(image.height);
    auto texture = std::make_shared<Texture>(std::move(image), "ui_icons");
    texture->SetMipmaps(true);
    extra_ = texture;
    // Trims the antialiasing margin, so the sprite covers exactly the 2 x 2 box: about 3.7 pixels
    // on each side, leaving 192 / 1.04, or about 184.6.
    const float inset = (EXTENT - 1.0f) / (2.0f * EXTENT) * CELL;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const float x = static_cast<float>(i % COLUMNS) * CELL;
        const float y = static_cast<float>(i / COLUMNS) * CELL;
        Sprite sprite = Sprite::FromTexture(extra_);
        sprite.name = icons[i].first;
        sprite.uvRect = {(x + inset) / width, (y + inset) / height, (CELL - 2 * inset) / width,
                         (CELL - 2 * inset) / height};
        sprite.nativeSize = {100.0f, 100.0f};
        sprites_.insert_or_assign(sprite.name, sprite);
    }

    Sprite panel = Sprite::RoundedRect(36.0f);
    panel.name = "panel";
    sprites_.emplace("panel", panel);
    Sprite pill = Sprite::Circle();
    pill.name = "pill";
    sprites_.emplace("pill", pill);
    Sprite shadow = Sprite::Shadow(36.0f, 28.0f);
    shadow.name = "shadow";
    sprites_.emplace("shadow", shadow);
}

// The pointer stays valid as long as this object lives, since the map is not changed after
// construction.
const Sprite* UiSprites::Find(std::string_view name) const {
    const auto found = sprites_.find(std::string(name));
    return found == sprites_.end() ? nullptr : &found->second;
}

std::vector<std::string> UiSprites::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    // The map has no fixed order, so sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
