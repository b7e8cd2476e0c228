#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/text_cache.h"

namespace engine {

// An axis-aligned rectangle in canvas units, y up.
struct CanvasRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static CanvasRect FromPositionSize(glm::vec2 bottomLeft, glm::vec2 size) {
        return {bottomLeft, bottomLeft + size};
    }
    static CanvasRect FromCenterSize(glm::vec2 center, glm::vec2 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    CanvasRect Intersect(const CanvasRect& other) const;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// How much of an image shows: Horizontal fills from the left (from the right when reversed),
// Vertical from the bottom, Radial360 clockwise from the top (counter-clockwise when reversed).
struct ImageFill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;
    bool reverse = false;
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    FontWeight weight = FontWeight::Regular;
    std::string_view font;  // font family, kept by the caller while drawing; empty for the game's own
    float size = 48.0f;     // canvas units per em
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = false;  // break lines at the rect's width
    float lineSpacing = 1.0f;
    float outline = 0.0f;  // canvas units
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 shadowOffset{0.0f};  // canvas units, y up; no shadow when zero
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
};

// What the canvas shader reads for one corner of a quad.
struct CanvasVertex {
    glm::vec2 position;  // canvas units after the current transform
    glm::vec2 uv;
    uint8_t color[4];
    uint8_t borderColor[4];
    glm::vec2 local;     // canvas units from the shape's centre, before the transform
    glm::vec2 halfSize;  // the shape's half size, canvas units
    glm::vec4 shape;     // radius, border, softness, mode
    glm::vec4 fill;      // method, amount, reverse, icon outline
};

// What the quads of a batch ask of the canvas shader, one bit each. A software renderer runs
// every branch of a shader for every pixel, so a renderer may draw a batch with a shader that
// leaves out what none of its quads uses; plain colour needs no bit.
enum CanvasShaderFeature : uint32_t {
    CanvasRoundedShape = 1u << 0,  // rounded rectangles, circles and rings with crisp edges
    CanvasSoftShape = 1u << 1,     // shadows: rounded rectangles with a blurred edge
    CanvasIcon = 1u << 2,          // distance-field icons of the atlas
    CanvasIconOutline = 1u << 3,   // icons with an outline
    CanvasTexture = 1u << 4,       // pictures and text
    CanvasBackdrop = 1u << 5,      // the blurred frame behind popups
    CanvasPartialFill = 1u << 6,   // images shown in part (horizontal, vertical or radial fill)
    CanvasAllFeatures = (1u << 7) - 1,
};

// A run of indices drawn with one texture and one clip rectangle.
struct CanvasBatch {
    std::shared_ptr<const Texture> texture;  // pictures and text; icons and shapes need none
    bool clipped = false;
    CanvasRect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t features = 0;  // CanvasShaderFeature bits of its quads
    float area = 0.0f;      // canvas units² its quads cover, overlaps counted twice
};

// Records the 2D drawing of one canvas for one frame, as vertices and a few batches. The UI draws
// through it in canvas units (origin bottom-left, y up); the renderer maps the canvas onto the
// whole frame. Shapes, icons and text mix freely in one batch until a picture or clip changes.
class Canvas2D {
public:
    Canvas2D(std::shared_ptr<const SpriteAtlas> atlas, std::shared_ptr<TextCache> text);

    // Starts a frame: forgets the last one. `pixelsPerUnit` is frame pixels per canvas unit.
    void Begin(glm::vec2 canvasSize, float pixelsPerUnit);
    glm::vec2 Size() const { return size_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    const SpriteAtlas& Atlas() const { return *atlas_; }

    void DrawSprite(const CanvasRect& rect, const Sprite& sprite, glm::vec4 color, const ImageFill& fill = {},
                    glm::vec4 borderColor = glm::vec4(0.0f));
    void DrawRect(const CanvasRect& rect, glm::vec4 color);
    void DrawRoundedRect(const CanvasRect& rect, float radius, glm::vec4 color, float border = 0.0f,
                         glm::vec4 borderColor = glm::vec4(0.0f));
    // A blurred rounded rectangle; the blur spills `softness` outside `rect`.
    void DrawShadow(const CanvasRect& rect, float radius, float softness, glm::vec4 color);
    void DrawCircle(glm::vec2 center, float radius, glm::vec4 color);
    void DrawRing(glm::vec2 center, float radius, float thickness, glm::vec4 color,
                  const ImageFill& fill = {});
    // An atlas icon by name; unknown names draw nothing. `outline` in canvas units.
    void DrawIcon(const CanvasRect& rect, std::string_view name, glm::vec4 color, float outline = 0.0f,
                  glm::vec4 outlineColor = glm::vec4(0.0f));
    void DrawTexture(const CanvasRect& rect, std::shared_ptr<const Texture> texture,
                     glm::vec4 color = glm::vec4(1.0f), glm::vec4 uvRect = {0, 0, 1, 1});
    // The blurred frame behind popups (see BackdropBlurPass), in screen position, tinted.
    void DrawBackdrop(const CanvasRect& rect, glm::vec4 tint);

    void DrawText(std::string_view text, const CanvasRect& rect, const TextStyle& style);
    // Size the text takes in canvas units; with `maxWidth` > 0 and style.wrap, wrapped to it.
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0.0f);

    // Clips later drawing to `rect` (intersected with the current clip), until the matching pop.
    void PushClip(const CanvasRect& rect);
    void PopClip();
    // Transforms later drawing (rotation, scale about a pivot) by `transform` times the current one.
    void PushTransform(const glm::mat3& transform);
    void PopTransform();

    const std::vector<CanvasVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<CanvasBatch>& Batches() const { return batches_; }
    int QuadCount() const { return static_cast<int>(indices_.size() / 6); }

private:
    struct QuadParams {
        CanvasRect rect;           // the quad drawn
        glm::vec2 shapeCenter{0};  // the shape's centre and half size (may differ, for shadows)
        glm::vec2 shapeHalf{0};
        glm::vec4 uvRect{0, 0, 1, 1};
        glm::vec4 color{1.0f};
        glm::vec4 borderColor{0.0f};
        glm::vec4 shape{0.0f};
        glm::vec4 fill{0.0f};
        std::shared_ptr<const Texture> texture;
    };

    void AddQuad(const QuadParams& quad);
    // Whether a quad of `area` using `features` joins `batch` (see AddQuad).
    bool FeaturesFit(const CanvasBatch& batch, uint32_t features, float area) const;
    // The lines `text` shows in, views of it kept until the next call.
    const std::vector<std::string_view>& WrapLines(std::string_view text, const TextStyle& style,
                                                   int pixelSize, float maxWidth);
    int PixelSize(const TextStyle& style) const;

    std::shared_ptr<const SpriteAtlas> atlas_;
    std::shared_ptr<TextCache> text_;
    glm::vec2 size_{1080.0f, 1920.0f};
    float pixelsPerUnit_ = 1.0f;
    std::vector<CanvasVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<CanvasBatch> batches_;
    std::vector<CanvasRect> clips_;
    std::vector<std::string_view> wrapped_;
    std::vector<glm::mat3> transforms_;
};

}  // namespace engine
