/*
 * Turns drawing calls in canvas units into vertices, indices and batches that a renderer reads
 * back after the frame. Begin must come first: it empties the recorded geometry and sets the
 * canvas size and pixel scale that later calls divide by. The sprite, shape, icon and picture
 * calls fill a QuadParams through DrawSprite, while text lines and the backdrop build their own;
 * both paths end in AddQuad, which reads the top of the clip and transform stacks and either
 * extends the last batch or opens a new one. Quads keep their submission order, so what is drawn
 * later lies on top. Text is first split by WrapLines, whose result lives in shared storage that
 * the next call overwrites.
 */
#include "engine/render/canvas2d.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

namespace {

// Shader modes; the canvas fragment shader switches on these.
constexpr float MODE_SOLID = 0.0f;
// These values travel in shape.w and FeaturesOf compares them with ==, which works because small
// whole numbers are exact in a float.
constexpr float MODE_SHAPE = 1.0f;
constexpr float MODE_ICON = 2.0f;
constexpr float MODE_TEXTURE = 3.0f;
constexpr float MODE_BACKDROP = 4.0f;

void PackColor(uint8_t out[4], glm::vec4 color) {
    for (int i = 0; i < 4; ++i) out[i] = ChannelToByte(color[i]);
}

// Zero has to keep meaning "no fill": FeaturesOf reads any other code, together with an amount
// below 1, as a partial fill.
float FillMethodCode(FillMethod method) {
    switch (method) {
        case FillMethod::None:
            return 0.0f;
        case FillMethod::Horizontal:
            return 1.0f;
        case FillMethod::Vertical:
            return 2.0f;
        case FillMethod::Radial360:
            return 3.0f;
    }
    return 0.0f;
}

// Derives the shader pieces from the same numbers the vertices carry, so the two cannot disagree.
// A shape gets either the soft or the rounded bit, depending on whether its softness is above
// zero, and a solid quad gets none. A horizontal fill of 0.5 sets the partial bit; the same fill
// at 1 shows the whole image and does not.
uint32_t FeaturesOf(const glm::vec4& shape, const glm::vec4& fill) {
    uint32_t features = 0;
    if (shape.w == MODE_SHAPE) features |= shape.z > 0.0f ? CanvasSoftShape : CanvasRoundedShape;
    if (shape.w == MODE_ICON) features |= fill.w > 0.0f ? CanvasIcon | CanvasIconOutline : CanvasIcon;
    if (shape.w == MODE_TEXTURE) features |= CanvasTexture;
    if (shape.w == MODE_BACKDROP) features |= CanvasBackdrop;
    if (fill.x != 0.0f && fill.y < 1.0f) features |= CanvasPartialFill;
    return features;
}

// The last component stays 0 here; DrawSprite overwrites it with the outline for icons.
glm::vec4 FillParams(const ImageFill& fill) {
    return {FillMethodCode(fill.method), std::clamp(fill.amount, 0.0f, 1.0f), fill.reverse ? 1.0f : 0.0f,
            0.0f};
}

// Decodes one UTF-8 sequence starting at `i` and returns its code point (advancing `i`).
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    // The lead byte's high bits give the length. For E2 82 AC, E2 >> 4 is 0xE, so the length is 3;
    // the mask 0xFF >> 4 keeps 0x2, and two steps of six bits each give 0x82 and then 0x20AC. The
    // caller must pass an `i` below text.size().
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text counts as a single byte, so `i` moves forward by
    // at least one and never passes the end. The word-breaking loop in WrapLines depends on both.
    if (i + length > text.size()) length = 1;
    uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return code;
}

}  // namespace

CanvasRect CanvasRect::Intersect(const CanvasRect& other) const {
    CanvasRect result{glm::max(min, other.min), glm::min(max, other.max)};
    // Rectangles that don't meet would give max below min. Spans of 0 to 10 and 20 to 30 give min
    // 20 and max 10; raising max to 20 leaves a width of zero, which AddQuad takes as nothing to
    // draw.
    result.max = glm::max(result.max, result.min);
    return result;
}

Canvas2D::Canvas2D(std::shared_ptr<const SpriteAtlas> atlas, std::shared_ptr<TextCache> text)
    : atlas_(std::move(atlas)), text_(std::move(text)) {
    assert(atlas_ && "Canvas2D needs the sprite atlas");
    // Later calls use text_ without a null check, so a missing cache is replaced by one built from
    // nullptr.
    if (!text_) text_ = std::make_shared<TextCache>(nullptr);
}

// Clearing the vectors keeps their capacity for the next frame. The clip and transform stacks are
// emptied too, so an unmatched push does not carry over. A scale of zero or less becomes 1, since
// text sizes are divided by it.
void Canvas2D::Begin(glm::vec2 canvasSize, float pixelsPerUnit) {
    size_ = canvasSize;
    pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clips_.clear();
    transforms_.clear();
    text_->NextFrame();
}

void Canvas2D::AddQuad(const QuadParams& quad) {
    const bool clipped = !clips_.empty();
    const CanvasRect clip = clipped ? clips_.back() : CanvasRect{};
    // Inside an empty clip nothing can show, so no vertices are added and no batch is opened.
    if (clipped && (clip.Size().x <= 0.0f || clip.Size().y <= 0.0f)) return;
    CanvasBatch* batch = batches_.empty() ? nullptr : &batches_.back();
    // Clips are compared by value, so popping a clip and pushing an equal one does not split the
    // batch. With no batch yet this is false, which also stops the || test below before it reads
    // *batch.
    const bool sameClip = batch && batch->clipped == clipped &&
                          (!clipped || (batch->clip.min == clip.min && batch->clip.max == clip.max));
    // Shapes and icons need no picture of their own and may join any batch.
    const bool textureFits = batch && (!quad.texture || !batch->texture || batch->texture == quad.texture);
    const uint32_t features = FeaturesOf(quad.shape, quad.fill);
    const glm::vec2 quadSize = quad.rect.Size();
    // Measured before the transform and without regard to the clip; abs keeps a flipped rectangle
    // from counting as negative.
    const float area = std::abs(quadSize.x * quadSize.y);
    if (!sameClip || !textureFits || !FeaturesFit(*batch, features, area)) {
        // The new batch starts at the current end of the indices, which keeps each batch one
        // contiguous run. The pointer is taken again afterwards because push_back may move the
        // batches.
        batches_.push_back({nullptr, clipped, clip, static_cast<uint32_t>(indices_.size()), 0, 0, 0.0f});
        batch = &batches_.back();
    }
    // A batch begun by shapes takes on the first texture that arrives. Shape, picture A, shape,
    // picture B therefore makes two batches if clip and features allow: the first three quads,
    // then B.
    if (quad.texture) batch->texture = quad.texture;
    batch->features |= features;
    batch->area += area;

    const glm::mat3 transform = transforms_.empty() ? glm::mat3(1.0f) : transforms_.back();
    const glm::vec2 corners[4] = {{quad.rect.min.x, quad.rect.min.y},
                                  {quad.rect.max.x, quad.rect.min.y},
                                  {quad.rect.max.x, quad.rect.max.y},
                                  {quad.rect.min.x, quad.rect.max.y}};
    // The lower bound avoids dividing by zero for a rectangle without width or height.
    const glm::vec2 rectSize = glm::max(quad.rect.Size(), glm::vec2(1e-6f));
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (const glm::vec2& corner : corners) {
        CanvasVertex vertex;
        vertex.position = glm::vec2(transform * glm::vec3(corner, 1.0f));
        const glm::vec2 t = (corner - quad.rect.min) / rectSize;
        // v runs downwards while the canvas runs upwards. With uvRect {0, 0, 1, 1} the bottom-left
        // corner gets (0, 1) and the top-right one (1, 0).
        vertex.uv = {quad.uvRect.x + t.x * quad.uvRect.z, quad.uvRect.y + (1.0f - t.y) * quad.uvRect.w};
        PackColor(vertex.color, quad.color);
        PackColor(vertex.borderColor, quad.borderColor);
        // Measured from the shape's centre and not scaled, so it can exceed halfSize: a shadow 100
        // wide with softness 10 has local.x from -60 to 60 against a half size of 50.
        vertex.local = corner - quad.shapeCenter;
        vertex.halfSize = quad.shapeHalf;
        vertex.shape = quad.shape;
        vertex.fill = quad.fill;
        vertices_.push_back(vertex);
    }
    // Two triangles share the diagonal from corner 0 to corner 2. QuadCount relies on exactly six
    // indices per quad.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batch->indexCount += 6;
}

bool Canvas2D::FeaturesFit(const CanvasBatch& batch, uint32_t features, float area) const {
    // A batch is shaded with every piece any of its quads uses (a software renderer runs them all
    // for each pixel), so a large quad joins only a batch that needs about what it needs: pixels
    // shaded for nothing cost more than another draw call once they reach a share of the canvas.
    constexpr float WASTED_SHARE = 0.04f;
    const auto pieces = [](uint32_t bits) { return static_cast<float>(std::popcount(bits)); };
    // Counts both directions of waste: pieces the new quad doesn't need, over its own area, and
    // pieces it brings in, over the area already in the batch. On a 1080 by 1920 canvas the limit
    // is 82,944. A picture of area 20,000 joins plain rounded shapes of area 50,000 (waste
    // 70,000), but not of area 70,000 (waste 90,000).
    const float wasted =
        area * pieces(batch.features & ~features) + batch.area * pieces(features & ~batch.features);
    return wasted <= WASTED_SHARE * std::abs(size_.x * size_.y);
}

void Canvas2D::DrawSprite(const CanvasRect& rect, const Sprite& sprite, glm::vec4 color,
                          const ImageFill& fill, glm::vec4 borderColor) {
    // Both colours must be invisible to skip the sprite, since a clear body can still have a
    // visible border.
    if (color.a <= 0.0f && borderColor.a <= 0.0f) return;
    if (fill.method != FillMethod::None && fill.amount <= 0.0f) return;
    QuadParams quad;
    quad.rect = rect;
    quad.shapeCenter = rect.Center();
    quad.shapeHalf = rect.Size() * 0.5f;
    quad.color = color;
    quad.borderColor = borderColor;
    quad.fill = FillParams(fill);
    const float smallestHalf = std::min(quad.shapeHalf.x, quad.shapeHalf.y);
    switch (sprite.kind) {
        case SpriteKind::Solid:
            quad.shape = {0, 0, 0, MODE_SOLID};
            break;
        case SpriteKind::RoundedRect:
            // The radius is held to half the shorter side: 40 asked for on a rect 60 high becomes
            // 30.
            quad.shape = {std::min(sprite.radius, smallestHalf), sprite.border, 0, MODE_SHAPE};
            break;
        case SpriteKind::Circle:
            quad.shape = {smallestHalf, sprite.border, 0, MODE_SHAPE};
            break;
        case SpriteKind::Ring:
            quad.shape = {smallestHalf, std::max(sprite.border, 0.5f), 0, MODE_SHAPE};
            // A ring is all border, so the main colour moves there and the body turns clear. The
            // borderColor passed in is not used.
            quad.borderColor = color;
            quad.color = glm::vec4(0.0f);
            break;
        case SpriteKind::Shadow:
            // Only the quad grows, to make room for the blur; shapeCenter and shapeHalf still
            // describe the original rect. The floor on softness keeps it above zero, which is what
            // makes FeaturesOf choose the soft shape.
            quad.rect = {rect.min - sprite.softness, rect.max + sprite.softness};
            quad.shape = {std::min(sprite.radius, smallestHalf), 0, std::max(sprite.softness, 0.01f),
                          MODE_SHAPE};
            break;
        case SpriteKind::Icon:
            quad.uvRect = sprite.uvRect;
            quad.shape = {0, 0, 0, MODE_ICON};
            // Must follow the FillParams assignment above, which sets this component to 0.
            quad.fill.w = sprite.border;
            break;
        case SpriteKind::Texture:
            if (!sprite.texture) return;
            quad.uvRect = sprite.uvRect;
            quad.texture = sprite.texture;
            quad.shape = {0, 0, 0, MODE_TEXTURE};
            break;
    }
    AddQuad(quad);
}

void Canvas2D::DrawRect(const CanvasRect& rect, glm::vec4 color) {
    DrawSprite(rect, Sprite::Solid(), color);
}

void Canvas2D::DrawRoundedRect(const CanvasRect& rect, float radius, glm::vec4 color, float border,
                               glm::vec4 borderColor) {
    DrawSprite(rect, Sprite::RoundedRect(radius, border), color, {}, borderColor);
}

void Canvas2D::DrawShadow(const CanvasRect& rect, float radius, float softness, glm::vec4 color) {
    DrawSprite(rect, Sprite::Shadow(radius, softness), color);
}

void Canvas2D::DrawCircle(glm::vec2 center, float radius, glm::vec4 color) {
    DrawSprite(CanvasRect::FromCenterSize(center, glm::vec2(radius * 2.0f)), Sprite::Circle(), color);
}

void Canvas2D::DrawRing(glm::vec2 center, float radius, float thickness, glm::vec4 color,
                        const ImageFill& fill) {
    DrawSprite(CanvasRect::FromCenterSize(center, glm::vec2(radius * 2.0f)), Sprite::Ring(thickness), color,
               fill);
}

void Canvas2D::DrawIcon(const CanvasRect& rect, std::string_view name, glm::vec4 color, float outline,
                        glm::vec4 outlineColor) {
    const Sprite* sprite = atlas_->Find(name);
    if (!sprite) return;
    // Copied because the outline belongs to this one call, while the atlas entry is shared and
    // const.
    Sprite icon = *sprite;
    // The outline is stored as a fraction of the distance field's spread, which spans the icon box.
    const float unitsPerIconUnit = std::max(rect.Size().x, rect.Size().y) * 0.5f;
    icon.border =
        unitsPerIconUnit > 0.0f ? outline / unitsPerIconUnit / (2.0f * SpriteAtlas::DISTANCE_SPREAD) : 0.0f;
    DrawSprite(rect, icon, color, {}, outlineColor);
}

void Canvas2D::DrawTexture(const CanvasRect& rect, std::shared_ptr<const Texture> texture, glm::vec4 color,
                           glm::vec4 uvRect) {
    if (!texture) return;
    Sprite sprite = Sprite::FromTexture(std::move(texture));
    sprite.uvRect = uvRect;
    DrawSprite(rect, sprite, color);
}

// Example on a canvas 1000 high: a rect from y 100 to 300 gets v = 1 - 0.3 = 0.7 and a height of
// 0.2, so its top edge samples 0.7 and its bottom edge 0.9. The position comes from the
// untransformed rect, and Begin must have set a size other than zero.
void Canvas2D::DrawBackdrop(const CanvasRect& rect, glm::vec4 tint) {
    QuadParams quad;
    quad.rect = rect;
    quad.shapeCenter = rect.Center();
    quad.shapeHalf = rect.Size() * 0.5f;
    quad.color = tint;
    quad.shape = {0, 0, 0, MODE_BACKDROP};
    // Screen position of the rect in [0, 1] with rows from the top, as the backdrop is stored.
    quad.uvRect = {rect.min.x / size_.x, 1.0f - rect.max.y / size_.y, rect.Size().x / size_.x,
                   rect.Size().y / size_.y};
    AddQuad(quad);
}

int Canvas2D::PixelSize(const TextStyle& style) const {
    return std::max(1, static_cast<int>(std::lround(style.size * pixelsPerUnit_)));
}

const std::vector<std::string_view>& Canvas2D::WrapLines(std::string_view text, const TextStyle& style,
                                                         int pixelSize, float maxWidth) {
    // Lines break at spaces or between code points, so each is a piece of `text`: views of it,
    // in storage kept from frame to frame, cost a drawn label no allocation.
    wrapped_.clear();
    size_t start = 0;
    // `<=` lets an empty text, or the empty piece after a final newline, still produce a line:
    // "a\n" gives "a" and "".
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, end - start);
        if (!style.wrap || maxWidth <= 0.0f) {
            wrapped_.push_back(paragraph);
        } else {
            const float maxPixels = maxWidth * pixelsPerUnit_;
            auto fits = [&](size_t from, size_t to) {
                return text_->Measure(paragraph.substr(from, to - from), style.weight, pixelSize, style.font)
                           .x <= maxPixels;
            };
            // Greedy: add whole words while they fit; a word wider than the line (or a run of CJK
            // text without spaces) breaks between code points. The line so far is
            // paragraph[lineStart, lineEnd); when it has text, a space stands just after it.
            size_t lineStart = 0;
            size_t lineEnd = 0;
            size_t i = 0;
            while (i < paragraph.size()) {
                size_t wordEnd = paragraph.find(' ', i);
                if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
                const bool lineEmpty = lineEnd == lineStart;
                // An empty line starts at the current word, which drops spaces at the start of a
                // paragraph.
                const size_t candidateStart = lineEmpty ? i : lineStart;
                if (fits(candidateStart, wordEnd)) {
                    lineStart = candidateStart;
                    lineEnd = wordEnd;
                } else if (!lineEmpty && fits(i, wordEnd)) {
                    // The space at the break belongs to neither line. If "aa bb" fits but "aa bb
                    // cc" does not, the lines are "aa bb" and "cc".
                    wrapped_.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
                    lineStart = i;
                    lineEnd = wordEnd;
                } else {
                    // The space before the word stays on the line.
                    if (lineEmpty) lineStart = i;
                    lineEnd = i;
                    const std::string_view word = paragraph.substr(i, wordEnd - i);
                    size_t k = 0;
                    while (k < word.size()) {
                        const size_t before = k;
                        NextCodepoint(word, k);
                        // A line takes at least one code point even when that is too wide, so a
                        // very narrow width still makes progress. With room for four letters, "hi
                        // abcdef" becomes "hi a", "bcde" and "f"; the last piece stays open for
                        // the next word.
                        if (lineEnd != lineStart && !fits(lineStart, i + k)) {
                            wrapped_.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
                            lineStart = i + before;
                        }
                        lineEnd = i + k;
                    }
                }
                i = wordEnd + 1;
            }
            wrapped_.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    return wrapped_;
}

// Sums in pixels and converts once at the end: three lines of 60 pixels at 2 pixels per unit are
// 90 units high. Outline and shadow are not included.
glm::vec2 Canvas2D::MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
    const int pixelSize = PixelSize(style);
    const std::vector<std::string_view>& lines = WrapLines(text, style, pixelSize, maxWidth);
    float width = 0.0f;
    for (const std::string_view line : lines) {
        width =
            std::max(width, static_cast<float>(text_->Measure(line, style.weight, pixelSize, style.font).x));
    }
    const float lineHeight = text_->LineHeight(style.weight, pixelSize, style.font) * style.lineSpacing;
    return glm::vec2(width, lineHeight * static_cast<float>(lines.size())) / pixelsPerUnit_;
}

void Canvas2D::DrawText(std::string_view text, const CanvasRect& rect, const TextStyle& style) {
    if (text.empty() || !text_->HasFonts()) return;
    const int pixelSize = PixelSize(style);
    const std::vector<std::string_view>& lines = WrapLines(text, style, pixelSize, rect.Size().x);
    const float lineHeight =
        text_->LineHeight(style.weight, pixelSize, style.font) * style.lineSpacing / pixelsPerUnit_;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = rect.max.y;
    if (style.verticalAlign == TextVerticalAlign::Middle) top = rect.Center().y + blockHeight * 0.5f;
    if (style.verticalAlign == TextVerticalAlign::Bottom) top = rect.min.y + blockHeight;
    const int outlinePixels =
        style.outline > 0.0f ? std::max(1, static_cast<int>(std::lround(style.outline * pixelsPerUnit_))) : 0;
    // Without a transform, positions are rounded to whole frame pixels: at 2 pixels per unit, 10.3
    // becomes 10.5. Under a transform the rounded position would no longer land on a pixel, so it
    // is left alone.
    const bool snap = transforms_.empty();
    auto snapped = [&](float value) {
        return snap ? std::round(value * pixelsPerUnit_) / pixelsPerUnit_ : value;
    };

    for (size_t i = 0; i < lines.size(); ++i) {
        // This reference is still used after the further Get calls below, so it relies on the
        // cache leaving earlier entries in place.
        const TextCache::Line& line = text_->Get(lines[i], style.weight, pixelSize, 0, style.font);
        if (!line.texture) continue;
        const glm::vec2 size = glm::vec2(line.size) / pixelsPerUnit_;
        float left = rect.min.x;
        if (style.align == TextAlign::Center) left = rect.Center().x - size.x * 0.5f;
        if (style.align == TextAlign::Right) left = rect.max.x - size.x;
        // Spare line height is split evenly above and below the image: with a line height of 60
        // and an image of 50, the first line starts 5 below the block's top.
        const float lineTop = top - lineHeight * static_cast<float>(i) - (lineHeight - size.y) * 0.5f;
        const glm::vec2 origin(snapped(left), snapped(lineTop - size.y));
        auto drawLine = [&](const TextCache::Line& image, glm::vec2 at, glm::vec4 color) {
            QuadParams quad;
            quad.rect = CanvasRect::FromPositionSize(at, glm::vec2(image.size) / pixelsPerUnit_);
            quad.shapeCenter = quad.rect.Center();
            quad.shapeHalf = quad.rect.Size() * 0.5f;
            quad.color = color;
            quad.texture = image.texture;
            quad.shape = {0, 0, 0, MODE_TEXTURE};
            AddQuad(quad);
        };
        // Shadow, outline and fill are added in this order so that each covers the one before.
        // With an outline, the shadow uses the outlined image to match its wider silhouette, and
        // both are moved left and down by the outline's width.
        if (style.shadowOffset != glm::vec2(0.0f) && style.shadowColor.a > 0.0f) {
            const TextCache::Line& shadowImage =
                outlinePixels > 0 ? text_->Get(lines[i], style.weight, pixelSize, outlinePixels, style.font)
                                  : line;
            const glm::vec2 shift = outlinePixels > 0
                                        ? glm::vec2(static_cast<float>(outlinePixels) / pixelsPerUnit_)
                                        : glm::vec2(0.0f);
            if (shadowImage.texture)
                drawLine(shadowImage, origin - shift + style.shadowOffset, style.shadowColor);
        }
        if (outlinePixels > 0) {
            const TextCache::Line& outlineImage =
                text_->Get(lines[i], style.weight, pixelSize, outlinePixels, style.font);
            if (outlineImage.texture)
                drawLine(outlineImage, origin - glm::vec2(static_cast<float>(outlinePixels) / pixelsPerUnit_),
                         style.outlineColor);
        }
        drawLine(line, origin, style.color);
    }
}

void Canvas2D::PushClip(const CanvasRect& rect) {
    // Each entry is already cut by those beneath it, so AddQuad needs only the top one. Transforms
    // do not affect the clip.
    clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect));
}

void Canvas2D::PopClip() {
    assert(!clips_.empty() && "Canvas2D::PopClip without a PushClip");
    if (!clips_.empty()) clips_.pop_back();
}

void Canvas2D::PushTransform(const glm::mat3& transform) {
    // A point goes through the new matrix first and then through the enclosing ones, so a nested
    // transform works in its parent's space.
    transforms_.push_back(transforms_.empty() ? transform : transforms_.back() * transform);
}

void Canvas2D::PopTransform() {
    assert(!transforms_.empty() && "Canvas2D::PopTransform without a PushTransform");
    // Where asserts are compiled out, an extra pop leaves the empty stack as it is.
    if (!transforms_.empty()) transforms_.pop_back();
}

}  // namespace engine
