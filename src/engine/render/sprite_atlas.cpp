/*
 * Paints a set of icons into the cells of one texture and describes each cell with a Sprite that
 * is looked up by name. IconFunctions pairs names with functions that turn a point of the icon's
 * plane, y up, into a distance and a shade. The SpriteAtlas constructor samples them at pixel
 * centres, packs shade into RGB and distance into alpha, and hands the finished texture to the
 * sprites. After that the lookups only read the map. The soft dot is a separate texture with
 * ordinary alpha.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include "engine/render/sdf.h"

namespace engine {

Sprite Sprite::FromTexture(std::shared_ptr<const Texture> texture) {
    // The name and size are read before the pointer is moved into the sprite. A null texture gives
    // an empty name and leaves the default 100 x 100 size.
    Sprite sprite = Named(texture ? texture->Name() : std::string(), SpriteKind::Texture);
    if (texture)
        sprite.nativeSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite.texture = std::move(texture);
    return sprite;
}

namespace {

// What an icon function answers for one point: a signed distance, negative inside, and the colour
// to store there.
struct IconSample {
    float distance;
    glm::vec3 shade{1.0f};
};

using IconFunction = std::function<IconSample(glm::vec2)>;

constexpr float PI = glm::pi<float>();

IconSample Plain(float distance) {
    return {distance, glm::vec3(1.0f)};
}

// The speaker body shared by "sound_on" and "sound_off". Taking 0.05 off the distance moves the
// edge outward by that much and softens the corners.
float Speaker(glm::vec2 p) {
    const glm::vec2 body[] = {{-0.85f, -0.28f}, {-0.85f, 0.28f}, {-0.45f, 0.28f},
                              {0.0f, 0.68f},    {0.0f, -0.68f},  {-0.45f, -0.28f}};
    return sdf::Polygon(p, body) - 0.05f;
}

IconSample Jewel(glm::vec2 p) {
    const glm::vec2 outline[] = {
        {-0.5f, 0.62f}, {0.5f, 0.62f}, {0.95f, 0.18f}, {0.0f, -0.88f}, {-0.95f, 0.18f}};
    const float distance = sdf::Polygon(p, outline) - 0.04f;
    // Facets: a crown of three faces over a pavilion of three, lit from the upper left.
    float shade;
    if (p.y > 0.18f) {
        // Divides x by the outline's half width at this height, 0.5 at the top edge (y = 0.62) and
        // 0.95 at the girdle (y = 0.18), so the facet borders at -0.45 and 0.45 slant with the
        // sides.
        const float x = p.x / (0.5f + (0.62f - p.y) / 0.44f * 0.45f);
        shade = x < -0.45f ? 0.93f : (x > 0.45f ? 0.74f : 1.0f);
    } else {
        // t runs from 0 at the bottom tip to 1 at the girdle. At y = -0.35 it is 0.5, so the half
        // width is 0.475 and a point at x = 0.475 maps to 1.
        const float t = (p.y + 0.88f) / 1.06f;
        // The lower bound keeps the divisor positive at the tip and below it, where t is zero or
        // negative.
        const float x = p.x / std::max(t * 0.95f, 1e-3f);
        shade = x < -0.36f ? 0.82f : (x > 0.36f ? 0.6f : 0.9f);
    }
    // A small sparkle on the table.
    const float sparkle =
        std::max(0.0f, 1.0f - glm::length((p - glm::vec2(-0.28f, 0.42f)) * glm::vec2(5.0f, 9.0f)));
    return {distance, glm::vec3(std::min(1.0f, shade + sparkle * 0.6f))};
}

float Gear(glm::vec2 p) {
    const float angle = std::atan2(p.y, p.x);
    const float teeth = 8.0f;
    // Multiplying the cosine by 3 before clamping flattens the tops and gaps of the teeth and
    // leaves short flanks between them. The result runs from 0 in a gap to 1 on a tooth, so the
    // rim lies between 0.72 and 0.9 from the centre.
    const float tooth = std::clamp(std::cos(angle * teeth) * 3.0f, -1.0f, 1.0f) * 0.5f + 0.5f;
    const float outer = glm::length(p) - (0.72f + 0.18f * tooth);
    // Along the flanks the radial gap is larger than the true distance to the edge, so it is
    // scaled down. This leaves the zero contour where it was. The subtraction then cuts the axle
    // hole.
    return sdf::Subtract(outer * 0.8f, sdf::Circle(p, 0.3f));
}

// The position in this list decides an icon's cell, and the constructor derives the texture
// rectangle from the same index, so entries can be added or reordered without touching any
// coordinates. Names must be unique: the map keeps the first sprite of a repeated name.
std::vector<std::pair<std::string, IconFunction>> IconFunctions() {
    std::vector<std::pair<std::string, IconFunction>> icons;
    icons.emplace_back("jewel", Jewel);
    icons.emplace_back("star", [](glm::vec2 p) {
        // Adding to p shifts the shape the other way, so the star sits 0.06 below the centre.
        return Plain(sdf::Star(p + glm::vec2(0, 0.06f), 0.98f, 5, 0.47f) + 0.0f);
    });
    icons.emplace_back("heart", [](glm::vec2 p) { return Plain(sdf::Heart(p)); });
    icons.emplace_back("check", [](glm::vec2 p) {
        return Plain(sdf::Union(sdf::Segment(p, {-0.7f, 0.02f}, {-0.22f, -0.48f}, 0.3f),
                                sdf::Segment(p, {-0.22f, -0.48f}, {0.72f, 0.55f}, 0.3f)));
    });
    icons.emplace_back("cross", [](glm::vec2 p) {
        return Plain(sdf::Union(sdf::Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.3f),
                                sdf::Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.3f)));
    });
    icons.emplace_back("question", [](glm::vec2 p) {
        const glm::vec2 centre(0.0f, 0.38f);
        const float radius = 0.4f;
        // Hook from the left over the top down to the lower right, then the stem and the dot.
        const float start = PI * 0.95f, end = -PI * 0.3f;
        // Arc takes a middle direction and a half aperture. From 171 and -54 degrees these come to
        // 58.5 and 112.5 degrees.
        const float hook = sdf::Arc(p - centre, radius, (start + end) * 0.5f, (start - end) * 0.5f, 0.26f);
        // The stem starts exactly where the hook ends, about (0.24, 0.06), so changing the hook's
        // angles or radius keeps the two joined.
        const glm::vec2 hookEnd = centre + radius * glm::vec2(std::cos(end), std::sin(end));
        const float stem = sdf::Segment(p, hookEnd, {0.0f, -0.3f}, 0.26f);
        const float dot = sdf::Circle(p - glm::vec2(0.0f, -0.75f), 0.17f);
        return Plain(sdf::Union(sdf::Union(hook, stem), dot));
    });
    icons.emplace_back("play", [](glm::vec2 p) {
        return Plain(sdf::Triangle(p, {-0.5f, 0.72f}, {0.78f, 0.0f}, {-0.5f, -0.72f}) - 0.12f);
    });
    icons.emplace_back("sound_on", [](glm::vec2 p) {
        const glm::vec2 q = p - glm::vec2(0.05f, 0.0f);
        float d = Speaker(p);
        d = sdf::Union(d, sdf::Arc(q, 0.35f, 0.0f, 0.85f, 0.15f));
        d = sdf::Union(d, sdf::Arc(q, 0.7f, 0.0f, 0.85f, 0.15f));
        return Plain(d);
    });
    icons.emplace_back("sound_off", [](glm::vec2 p) {
        float d = Speaker(p);
        d = sdf::Union(d, sdf::Segment(p, {0.3f, -0.32f}, {0.9f, 0.32f}, 0.17f));
        d = sdf::Union(d, sdf::Segment(p, {0.3f, 0.32f}, {0.9f, -0.32f}, 0.17f));
        return Plain(d);
    });
    icons.emplace_back("arrow", [](glm::vec2 p) {
        float d = sdf::Segment(p, {-0.75f, 0.0f}, {0.55f, 0.0f}, 0.3f);
        d = sdf::Union(d, sdf::Segment(p, {0.7f, 0.0f}, {0.15f, 0.55f}, 0.3f));
        d = sdf::Union(d, sdf::Segment(p, {0.7f, 0.0f}, {0.15f, -0.55f}, 0.3f));
        return Plain(d);
    });
    icons.emplace_back("dots", [](glm::vec2 p) {
        float d = sdf::Circle(p - glm::vec2(-0.62f, 0), 0.2f);
        d = sdf::Union(d, sdf::Circle(p, 0.2f));
        d = sdf::Union(d, sdf::Circle(p - glm::vec2(0.62f, 0), 0.2f));
        return Plain(d);
    });
    icons.emplace_back("circle", [](glm::vec2 p) { return Plain(sdf::Circle(p, 0.95f)); });
    // The absolute value turns the disc's edge into the centre line of a band reaching 0.14 to
    // each side, from radius 0.66 to 0.94.
    icons.emplace_back("ring", [](glm::vec2 p) { return Plain(std::abs(sdf::Circle(p, 0.8f)) - 0.14f); });
    icons.emplace_back("lock", [](glm::vec2 p) {
        float d = sdf::Box(p - glm::vec2(0, -0.3f), {0.68f, 0.52f}, 0.14f);
        d = sdf::Union(d, sdf::Arc(p - glm::vec2(0, 0.22f), 0.4f, PI * 0.5f, PI * 0.5f, 0.2f));
        d = sdf::Union(d, sdf::Segment(p, {-0.4f, 0.22f}, {-0.4f, 0.05f}, 0.2f));
        d = sdf::Union(d, sdf::Segment(p, {0.4f, 0.22f}, {0.4f, 0.05f}, 0.2f));
        // The keyhole is cut last; a union after it could fill it again. The same holds for the
        // door of "home".
        d = sdf::Subtract(d, sdf::Segment(p, {0, -0.2f}, {0, -0.45f}, 0.16f));
        return Plain(d);
    });
    icons.emplace_back("gear", [](glm::vec2 p) { return Plain(Gear(p)); });
    icons.emplace_back("home", [](glm::vec2 p) {
        const glm::vec2 roof[] = {{-0.92f, 0.05f}, {0.0f, 0.85f}, {0.92f, 0.05f}};
        float d = sdf::Polygon(p, roof) - 0.06f;
        d = sdf::Union(d, sdf::Box(p - glm::vec2(0, -0.4f), {0.6f, 0.5f}, 0.06f));
        d = sdf::Subtract(d, sdf::Box(p - glm::vec2(0, -0.55f), {0.17f, 0.35f}, 0.05f));
        return Plain(d);
    });
    icons.emplace_back("plus", [](glm::vec2 p) {
        return Plain(sdf::Union(sdf::Segment(p, {-0.7f, 0}, {0.7f, 0}, 0.32f),
                                sdf::Segment(p, {0, -0.7f}, {0, 0.7f}, 0.32f)));
    });
    icons.emplace_back("pause", [](glm::vec2 p) {
        return Plain(sdf::Union(sdf::Box(p - glm::vec2(-0.33f, 0), {0.17f, 0.65f}, 0.08f),
                                sdf::Box(p - glm::vec2(0.33f, 0), {0.17f, 0.65f}, 0.08f)));
    });
    return icons;
}

Image SoftDot(int size) {
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p((x + 0.5f) / size * 2.0f - 1.0f, (y + 0.5f) / size * 2.0f - 1.0f);
            const float r = glm::length(p);
            // Points beyond the unit circle, such as the corners, clamp to zero and stay
            // transparent.
            const float falloff = std::clamp(1.0f - r, 0.0f, 1.0f);
            uint8_t* px = image.At(x, y);
            px[0] = px[1] = px[2] = 255;
            // A smoothstep curve, flat at both the centre and the rim. Halfway out the falloff is
            // 0.5, which gives 0.5 again and an alpha of 128.
            px[3] = static_cast<uint8_t>(std::lround(255.0f * falloff * falloff * (3.0f - 2.0f * falloff)));
        }
    }
    return image;
}

}  // namespace

SpriteAtlas::SpriteAtlas(bool paint) {
    const auto icons = IconFunctions();
    const int columns = 5;
    // Rounds up so that a partly filled last row still gets its cells: 18 icons in 5 columns need
    // 4 rows, a 640 x 512 texture.
    const int rows = static_cast<int>((icons.size() + columns - 1) / columns);
    Image atlas(columns * CELL_SIZE, rows * CELL_SIZE);
    const float extent = 1.0f + CELL_MARGIN;
    for (size_t i = 0; i < icons.size(); ++i) {
        const int cellX = static_cast<int>(i % columns) * CELL_SIZE;
        const int cellY = static_cast<int>(i / columns) * CELL_SIZE;
        for (int y = 0; paint && y < CELL_SIZE; ++y) {
            for (int x = 0; x < CELL_SIZE; ++x) {
                // Maps the pixel's centre to -1.22..1.22 across the cell. y is negated because
                // image rows run downward while the icon's plane has y up.
                const glm::vec2 p(((x + 0.5f) / CELL_SIZE * 2.0f - 1.0f) * extent,
                                  -((y + 0.5f) / CELL_SIZE * 2.0f - 1.0f) * extent);
                const IconSample sample = icons[i].second(p);
                // The edge lands on 0.5, and alpha reaches 1 at 0.2 inside and 0 at 0.2 outside; a
                // point 0.1 outside gets 0.25. Whatever reads the atlas must use the same
                // DISTANCE_SPREAD.
                const float alpha = std::clamp(0.5f - sample.distance / (2.0f * DISTANCE_SPREAD), 0.0f, 1.0f);
                uint8_t* px = atlas.At(cellX + x, cellY + y);
                for (int c = 0; c < 3; ++c) px[c] = ChannelToByte(sample.shade[c]);
                px[3] = ChannelToByte(alpha);
            }
        }
        Sprite sprite;
        sprite.name = icons[i].first;
        sprite.kind = SpriteKind::Icon;
        // Show only the icon's 2 x 2 box; the margin stays outside the quad.
        const float inset = CELL_MARGIN / (2.0f * extent) * CELL_SIZE;
        // The inset is about 11.5 pixels on each side, which leaves about 105 of the 128 for the
        // visible box.
        sprite.uvRect = {(cellX + inset) / atlas.width, (cellY + inset) / atlas.height,
                         (CELL_SIZE - 2 * inset) / atlas.width, (CELL_SIZE - 2 * inset) / atlas.height};
        sprite.nativeSize = {100.0f, 100.0f};
        sprites_.emplace(sprite.name, sprite);
    }
    // The image is moved away here, so everything that paints into it or reads its size has to
    // come before. The sprites get their texture only now for the same reason.
    auto texture = std::make_shared<Texture>(std::move(atlas), "sprite_atlas");
    texture->SetMipmaps(true);
    texture_ = texture;
    for (auto& [name, sprite] : sprites_) sprite.texture = texture_;
    softDot_ = std::make_shared<Texture>(SoftDot(64), "soft_dot");
}

// The pointer refers into the map, which is not changed after construction, so it stays good while
// the atlas lives.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
    const auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    // The map has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
