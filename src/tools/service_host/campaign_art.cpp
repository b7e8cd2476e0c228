/*
 * Draws three kinds of promotion picture from simple shapes, without any image assets. Each shape
 * is a function giving a pixel's signed distance to its outline, negative inside, which becomes an
 * opacity and is blended over the colours already there. Calls therefore run from back to front:
 * sky, scenery, blocks, text, button. The version feeds fixed formulas rather than a random
 * source, so the same kind and version give the same shapes and colours.
 */
#include "tools/service_host/campaign_art.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/window/image_file.h"
#include "engine/window/ttf_text_rasterizer.h"

namespace tools {
namespace {

using glm::vec2;
using glm::vec3;

// Signed distance to a rounded box centred at `centre`.
float RoundedBox(vec2 p, vec2 centre, vec2 half, float radius) {
    // The box is shrunk by the radius, measured, then grown again, which rounds its corners. The
    // length handles points outside the shrunk box and the min term points inside it. With half
    // size (10, 10) and radius 2, the centre gives q = (-8, -8), so the result is 0 - 8 - 2 = -10,
    // ten pixels inside the edge.
    const vec2 q = glm::abs(p - centre) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The largest of three edge distances, so it is negative only where the point lies inside all
// three edges. The normals point outwards only if the corners run clockwise on screen, with y
// pointing down, as the callers here pass them. Two equal corners would leave an edge with no
// direction to normalise.
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    const auto edge = [&](vec2 from, vec2 to) {
        const vec2 d = to - from;
        const vec2 n = glm::normalize(vec2(d.y, -d.x));
        return glm::dot(p - from, n);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// Spreads an edge over one pixel to smooth it: a distance of -0.5 or less gives 1, 0 gives 0.5,
// and 0.5 or more gives 0.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Layers are blended as floats in colour_, so rounding to bytes happens once, in Finish. Until
// then image_ only supplies the canvas size.
class Painter {
public:
    Painter(int width, int height) : image_(width, height), colour_(static_cast<size_t>(width) * height) {}

    template <class F>
    void Fill(F&& shade) {
        for (int y = 0; y < image_.height; ++y)
            for (int x = 0; x < image_.width; ++x) At(x, y) = shade(vec2(x + 0.5f, y + 0.5f));
    }
    // Paints the shape whose signed distance `distance` gives, inside its bounds (centre and
    // half size, with a pixel of margin for the soft edge).
    template <class D>
    void Shape(vec2 centre, vec2 half, D&& distance, vec3 colour, float alpha = 1.0f) {
        // Clamping lets a shape hang over the canvas edge. The upper limits are exclusive: centre
        // 50 and half size 10 visit columns 38 to 62. A shape reaching beyond the bounds it was
        // given is cut off there.
        const int x0 = std::max(0, static_cast<int>(centre.x - half.x) - 2);
        const int x1 = std::min(image_.width, static_cast<int>(centre.x + half.x) + 3);
        const int y0 = std::max(0, static_cast<int>(centre.y - half.y) - 2);
        const int y1 = std::min(image_.height, static_cast<int>(centre.y + half.y) + 3);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float cover = Coverage(distance(vec2(x + 0.5f, y + 0.5f))) * alpha;
                if (cover > 0.0f) At(x, y) = glm::mix(At(x, y), colour, cover);
            }
        }
    }
    // White text (with a soft dark edge) centred on `centre`; nothing without a font.
    void Text(engine::TextRasterizer* fonts, std::string_view text, vec2 centre, int pixelSize, vec3 colour) {
        if (fonts == nullptr) return;
        const engine::Image edge = fonts->Render(text, engine::FontWeight::Bold, pixelSize, 3);
        const engine::Image glyphs = fonts->Render(text, engine::FontWeight::Bold, pixelSize, 0);
        // The edge goes down first and two pixels lower, so the glyphs stay on top of it.
        Stamp(edge, centre + vec2(0, 2), vec3(0.15f, 0.1f, 0.35f), 0.25f);
        Stamp(glyphs, centre, colour, 1.0f);
    }
    // Rounds the corners through alpha alone, leaving the colours beneath unchanged. It moves the
    // image out, so it must be the last call on a painter.
    engine::Image Finish(float cornerRadius) {
        const vec2 size(image_.width, image_.height);
        for (int y = 0; y < image_.height; ++y) {
            for (int x = 0; x < image_.width; ++x) {
                // Tints can exceed the byte range: for version 3, Sky's bottom green is 198/255 +
                // 0.24, about 1.02, which would not fit in a byte.
                const vec3 c = glm::clamp(At(x, y), vec3(0.0f), vec3(1.0f));
                uint8_t* pixel = image_.At(x, y);
                pixel[0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
                pixel[1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
                pixel[2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
                const float corner = cornerRadius > 0.0f
                                         ? Coverage(RoundedBox(vec2(x + 0.5f, y + 0.5f), size * 0.5f,
                                                               size * 0.5f, cornerRadius))
                                         : 1.0f;
                pixel[3] = static_cast<uint8_t>(std::lround(corner * 255.0f));
            }
        }
        return std::move(image_);
    }

private:
    // Takes only the mask's alpha and supplies its own colour, so one routine serves both edge and
    // glyphs. Pixels off the canvas are skipped, which clips text that is too long.
    void Stamp(const engine::Image& mask, vec2 centre, vec3 colour, float alpha) {
        const int left = static_cast<int>(centre.x) - mask.width / 2;
        const int top = static_cast<int>(centre.y) - mask.height / 2;
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                const int px = left + x;
                const int py = top + y;
                if (px < 0 || py < 0 || px >= image_.width || py >= image_.height) continue;
                const float cover = mask.At(x, y)[3] / 255.0f * alpha;
                if (cover > 0.0f) At(px, py) = glm::mix(At(px, py), colour, cover);
            }
        }
    }
    vec3& At(int x, int y) { return colour_[static_cast<size_t>(y) * image_.width + x]; }
    engine::Image image_;
    std::vector<vec3> colour_;
};

vec3 Hex(unsigned rgb) {
    return vec3((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255) / 255.0f;
}

// Users index this with a literal 6, so adding or removing a colour means changing those places
// too. The version must not be negative, as a negative remainder would fall before the first
// entry.
const vec3 BLOCKS[] = {Hex(0xFF8FA3), Hex(0xFFD166), Hex(0x7BDFF2),
                       Hex(0xB8F2A0), Hex(0xC3A6FF), Hex(0xFFB385)};

// A tower of offset blocks standing on `base` (bottom centre), `count` high, each `block` big.
void Tower(Painter& painter, vec2 base, vec2 block, int count, int version) {
    for (int i = 0; i < count; ++i) {
        // Sways each block by at most 12% of its width, with the version shifting the pattern.
        const float shift = std::sin(static_cast<float>(i * 1.7f + version)) * block.x * 0.12f;
        // y grows downwards, so blocks climb by subtracting. The icon's base of 162 and block
        // height of 36 put the centres at 144, 108 and 72.
        const vec2 centre(base.x + shift, base.y - block.y * (i + 0.5f));
        const vec3 colour = BLOCKS[(i + version) % 6];
        // Taking 1.5 pixels off each side leaves a 3-pixel gap between stacked blocks.
        const vec2 half = block * 0.5f - vec2(1.5f);
        const vec2 shadow = centre + vec2(0, block.y * 0.08f);
        painter.Shape(
            shadow, half, [&](vec2 p) { return RoundedBox(p, shadow, half, block.y * 0.22f); }, vec3(0.0f),
            0.12f);
        painter.Shape(
            centre, half, [&](vec2 p) { return RoundedBox(p, centre, half, block.y * 0.22f); }, colour);
        // A pale strip on the upper part of the block, drawn last so that the block's colour does
        // not cover it.
        painter.Shape(
            centre, half,
            [&](vec2 p) {
                return RoundedBox(p, centre - vec2(0, half.y * 0.45f), vec2(half.x * 0.8f, half.y * 0.18f),
                                  half.y * 0.18f);
            },
            vec3(1.0f), 0.35f);
    }
}

void Box(Painter& painter, vec2 centre, vec2 half, float radius, vec3 colour, float alpha = 1.0f) {
    painter.Shape(
        centre, half, [&](vec2 p) { return RoundedBox(p, centre, half, radius); }, colour, alpha);
}

void PlayButton(Painter& painter, vec2 centre, float radius) {
    // The shadow sits a tenth of the radius lower and so reaches 1.1 radii down; bounds of 1.2
    // keep it whole.
    const vec2 box(radius * 1.2f);
    painter.Shape(
        centre, box, [&](vec2 p) { return glm::length(p - centre - vec2(0, radius * 0.1f)) - radius; },
        vec3(0.0f), 0.15f);
    painter.Shape(
        centre, box, [&](vec2 p) { return glm::length(p - centre) - radius; }, Hex(0xFFFFFF));
    const float r = radius * 0.45f;
    painter.Shape(
        centre, box,
        [&](vec2 p) {
            // The corners average to about -0.07 r across, so the triangle looks centred in the
            // circle although its tip reaches further than its back.
            return Triangle(p, centre + vec2(-r * 0.6f, -r), centre + vec2(r * 1.0f, 0),
                            centre + vec2(-r * 0.6f, r));
        },
        Hex(0xFF6F91));
}

void Sparkles(Painter& painter, vec2 size, int count, int version) {
    for (int i = 0; i < count; ++i) {
        const auto scatter = [&](float seed) {
            // Keeps the fraction of a large sine product, a repeatable scatter from 0 up to 1 that
            // changes with the version.
            const float v = std::sin(seed * 12.9898f + static_cast<float>(version) * 78.233f) * 43758.5453f;
            return v - std::floor(v);
        };
        const float fx = scatter(static_cast<float>(i) + 0.5f);
        const float fy = scatter(static_cast<float>(i) * 1.37f + 11.0f);
        const vec2 centre(fx * size.x, fy * size.y);
        // The radii cycle through 1.5, 4.5, 3.5 and 2.5.
        const float radius = 1.5f + static_cast<float>((i * 7) % 4);
        painter.Shape(
            centre, vec2(radius), [&](vec2 p) { return glm::length(p - centre) - radius; }, vec3(1.0f),
            0.55f);
    }
}

vec3 Sky(vec2 p, vec2 size, int version) {
    const float t = p.y / size.y;
    // Versions four apart share the same sky.
    const float hue = static_cast<float>(version % 4) * 0.08f;
    const vec3 top = Hex(0x6C63FF) + vec3(hue, 0.0f, -hue);
    const vec3 bottom = Hex(0x48C6EF) + vec3(0.0f, hue, 0.0f);
    return glm::mix(top, bottom, t);
}

}  // namespace

engine::Image DrawCampaignArt(CampaignArtKind kind, int version) {
    // The title and the call to action need a font; without one the art keeps plain bars.
    static const std::shared_ptr<engine::TtfTextRasterizer> rasterizer = engine::TtfTextRasterizer::Create();
    engine::TextRasterizer* fonts = rasterizer.get();
    switch (kind) {
        case CampaignArtKind::Icon: {
            Painter painter(192, 192);
            const vec2 size(192, 192);
            painter.Fill([&](vec2 p) { return Sky(p, size, version); });
            Tower(painter, vec2(96, 162), vec2(96, 36), 3, version);
            return painter.Finish(40.0f);
        }
        case CampaignArtKind::Banner: {
            Painter painter(728, 180);
            const vec2 size(728, 180);
            painter.Fill([&](vec2 p) {
                // Swapping the axes makes the gradient run from left to right. The fours cancel:
                // Sky divides p.x / 4 by size.x / 4, so x = 364 gives the midpoint, 0.5.
                return Sky(vec2(p.y * 4.0f, p.x / 4.0f), vec2(size.y * 4.0f, size.x / 4.0f), version);
            });
            Sparkles(painter, size, 18, version);
            // Wider than the banner and reaching below it, so its rounded corners fall outside and
            // a straight strip of ground remains.
            Box(painter, vec2(364, 176), vec2(380, 18), 12, Hex(0xFFFFFF), 0.25f);
            Tower(painter, vec2(110, 168), vec2(92, 30), 5, version);
            Tower(painter, vec2(230, 168), vec2(78, 26), 3, version + 2);
            // A block on its way down onto the second tower.
            Box(painter, vec2(250, 40), vec2(38, 12), 6, BLOCKS[(version + 4) % 6]);
            if (fonts != nullptr) {
                painter.Text(fonts, "STACK DROP", vec2(448, 76), 40, vec3(1.0f));
                painter.Text(fonts, "Tap. Stack. Reach the clouds.", vec2(448, 116), 18, Hex(0xF3F0FF));
            } else {
                Box(painter, vec2(470, 70), vec2(150, 20), 20, vec3(1.0f), 0.9f);
                Box(painter, vec2(440, 112), vec2(120, 10), 10, vec3(1.0f), 0.6f);
            }
            PlayButton(painter, vec2(664, 90), 44);
            return painter.Finish(18.0f);
        }
        case CampaignArtKind::Popup: {
            Painter painter(600, 900);
            const vec2 size(600, 900);
            painter.Fill([&](vec2 p) { return Sky(p, size, version); });
            Sparkles(painter, size, 40, version);
            // The circle's centre lies 80 pixels below the canvas, so only a hill shows, with its
            // top at y = 560.
            painter.Shape(
                vec2(300, 980), vec2(420), [&](vec2 p) { return glm::length(p - vec2(300, 980)) - 420.0f; },
                Hex(0xFFFFFF), 0.22f);
            // Six blocks of 70 reach up from 700 to 280, which leaves the loose block below,
            // ending at 248, hanging above them.
            Tower(painter, vec2(300, 700), vec2(230, 70), 6, version);
            Box(painter, vec2(330, 222), vec2(90, 26), 12, BLOCKS[(version + 3) % 6]);
            if (fonts != nullptr) {
                painter.Text(fonts, "STACK DROP", vec2(300, 100), 72, vec3(1.0f));
                painter.Text(fonts, "Tap. Stack. Reach the clouds.", vec2(300, 160), 28, Hex(0xF3F0FF));
            } else {
                Box(painter, vec2(300, 100), vec2(210, 26), 26, vec3(1.0f), 0.9f);
                Box(painter, vec2(300, 152), vec2(150, 12), 12, vec3(1.0f), 0.6f);
            }
            Box(painter, vec2(300, 805), vec2(170, 44), 44, Hex(0xFF6F91));
            if (fonts != nullptr) painter.Text(fonts, "PLAY FREE", vec2(330, 805), 40, vec3(1.0f));
            // The triangle makes room for the label when there is one, and otherwise sits in the
            // middle of the button.
            const float playX = fonts != nullptr ? 190.0f : 300.0f;
            painter.Shape(
                vec2(playX, 805), vec2(20),
                [&](vec2 p) {
                    return Triangle(p, vec2(playX - 16, 787), vec2(playX + 18, 805), vec2(playX - 16, 823));
                },
                vec3(1.0f));
            return painter.Finish(36.0f);
        }
    }
    // Reached only by a value outside the enum, which gets a default image.
    return engine::Image();
}

// Draws the picture anew on each call and passes a failure to save back to the caller.
engine::Result<void> SaveCampaignArt(CampaignArtKind kind, int version, const std::filesystem::path& file) {
    return engine::SavePng(DrawCampaignArt(kind, version), file.string());
}

}  // namespace tools
