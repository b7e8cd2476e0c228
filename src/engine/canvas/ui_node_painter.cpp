/*
 * Turns one laid-out node into canvas drawing commands. Paint walks the object's components in
 * order and passes images and labels to the private painters, which multiply the node's alpha into
 * the colours they draw with. They share the canvas's transform stack: a node that is only moved
 * gets an offset rectangle, while any other is drawn under a pushed transform that has to be
 * popped again. DrawnBounds is the measuring counterpart and records no drawing itself. ImageTints
 * is a small list searched by image address, which PaintImage consults before it draws.
 */
#include "engine/canvas/ui_node_painter.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_model.h"
#include "engine/ui/label_model.h"

namespace engine {

namespace {

CanvasRect ToCanvasRect(const UiRect& rect) {
    return {rect.min, rect.max};
}

// Looks only at the 2 x 2 part that rotates, scales and skews in the plane, so a node moved by any
// distance passes, while one scaled by 1.01 or turned by a few degrees does not.
bool IsTranslation(const glm::mat4& m) {
    constexpr float EPSILON = 1e-5f;
    return std::abs(m[0][0] - 1.0f) < EPSILON && std::abs(m[1][1] - 1.0f) < EPSILON &&
           std::abs(m[0][1]) < EPSILON && std::abs(m[1][0]) < EPSILON;
}

// glm matrices are indexed by column, so m[3] holds the translation and becomes the third column
// here. Depth is dropped.
glm::mat3 To2D(const glm::mat4& m) {
    return glm::mat3{glm::vec3{m[0][0], m[0][1], 0.0f}, glm::vec3{m[1][0], m[1][1], 0.0f},
                     glm::vec3{m[3][0], m[3][1], 1.0f}};
}

// The weights add up to 1, so white gives 1 and black gives 0.
float Luminance(glm::vec3 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

}  // namespace

// Growth is worked out in the node's own units and transformed last, so the shadow of a rotated or
// scaled node is turned and scaled along with it.
UiRect UiNodePainter::DrawnBounds(const CanvasSnapshot::Node& node, const SceneObject& object,
                                  Canvas2D& measure) {
    UiRect local = node.rect;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (const auto* image = component.As<UiImage>(); image && image->shadow.enabled) {
            const UiShadow& shadow = image->shadow;
            const float reach = shadow.softness + shadow.spread;
            // Taking the min and max against the running bounds means they can only grow. With
            // softness 10, spread 4 and offset (0, -20), the bottom moves down by 34, while the
            // top would come out 6 lower and therefore stays at the rectangle's edge.
            local.min = glm::min(local.min, node.rect.min + shadow.offset - reach);
            local.max = glm::max(local.max, node.rect.max + shadow.offset + reach);
        } else if (const auto* label = component.As<UiLabel>(); label && !label->text.empty()) {
            // Text may run past the sides (centred text both ways), glyphs and outlines past the edges.
            const glm::vec2 extent =
                measure.MeasureText(label->text, label->Style(), label->wrap ? node.rect.Width() : 0.0f);
            // The whole excess is added on both sides, whatever the alignment: text 300 wide in a
            // rectangle 200 wide adds 100 left and right, which also covers text that overflows on
            // one side only.
            const glm::vec2 over = glm::max(extent - node.rect.Size(), glm::vec2(0.0f));
            const glm::vec2 spill = over + glm::vec2(label->outline + label->fontSize * 0.1f);
            // The absolute value widens both sides, so the sign of the offset does not matter.
            const glm::vec2 shadow = glm::abs(label->shadowOffset);
            local.min = glm::min(local.min, node.rect.min - spill - shadow);
            local.max = glm::max(local.max, node.rect.max + spill + shadow);
        }
    }
    return BoundsOf(WorldCorners(local, node.world));
}

void UiNodePainter::Paint(const CanvasSnapshot::Node& node, const SceneObject& object) {
    // Leaves before any transform is pushed, so there is nothing to undo.
    if (node.alpha <= 0.0f) return;
    const bool translated = IsTranslation(node.world);
    // Plain translations move the rectangle instead of the drawing, which keeps text on whole pixels.
    UiRect rect = node.rect;
    if (translated) {
        rect = rect.Offset(glm::vec2(node.world[3]));
    } else {
        // Stays in force for all components of the node. PaintBackdrop lifts it for a moment and
        // must put it back, or the pop at the end would have no match.
        canvas_.PushTransform(To2D(node.world));
    }
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (!component.Enabled()) continue;
        if (const auto* image = component.As<UiImage>()) {
            PaintImage(*image, node, rect, translated);
        } else if (const auto* label = component.As<UiLabel>()) {
            PaintLabel(*label, node.alpha, rect);
        }
    }
    if (!translated) canvas_.PopTransform();
}

// Draws the shadow first so that it lies beneath the image, then either the backdrop or one
// sprite. `rect` is already moved when `translated` is set, while node.rect is still in the node's
// own units.
void UiNodePainter::PaintImage(const UiImage& image, const CanvasSnapshot::Node& node, const UiRect& rect,
                               bool translated) {
    glm::vec4 color = image.color;
    if (const glm::vec4* tint = tints_.Find(&image)) color *= *tint;
    color.a *= node.alpha;
    const CanvasRect area = ToCanvasRect(rect);

    if (image.shadow.enabled && image.shadow.color.a > 0.0f) {
        glm::vec4 shadow = image.shadow.color;
        // Uses the image's own alpha, not the tinted one, so a button's tint leaves the shadow as
        // it is. Shadow alpha 0.5 on an image of 0.8 in a node of 0.5 gives 0.2.
        shadow.a *= node.alpha * image.color.a;
        const CanvasRect grown{area.min - image.shadow.spread + image.shadow.offset,
                               area.max + image.shadow.spread + image.shadow.offset};
        // The radius grows by the same spread as the rectangle, which keeps the shadow's corners
        // concentric with the image's.
        canvas_.DrawShadow(grown, image.cornerRadius + image.shadow.spread, image.shadow.softness, shadow);
    }
    if (image.showsBackdrop) {
        PaintBackdrop(color, node, area, translated);
        return;
    }

    const ImageFill fill{image.fillMethod, image.FillAmount(), image.fillReverse};
    Sprite sprite;
    // The first source that applies wins: a texture, then a named sprite, then a shape. A name
    // that is not found falls through to the shapes, so the image still shows up. The named sprite
    // is copied because its border and radius are changed below, and the shared one must stay as
    // it is.
    if (image.texture) {
        sprite = Sprite::FromTexture(image.texture);
    } else if (const Sprite* named = image.sprite.empty() ? nullptr : sprites_.Find(image.sprite)) {
        sprite = *named;
    } else if (image.cornerRadius > 0.0f || image.border > 0.0f) {
        sprite = Sprite::RoundedRect(image.cornerRadius, image.border);
    } else {
        sprite = Sprite::Solid();
    }
    CanvasRect drawn = area;
    if (image.preserveAspect && sprite.nativeSize.x > 0.0f && sprite.nativeSize.y > 0.0f) {
        const glm::vec2 size = glm::max(rect.Size(), glm::vec2(1e-6f));
        // The fraction of the rectangle at which the node's origin lies: min (-50, -20) with size
        // (200, 40) gives (0.25, 0.5). It has to come from node.rect, since `rect` may have been
        // moved. The lower limit on the size avoids a division by zero.
        const glm::vec2 pivot = -node.rect.min / size;
        drawn = ToCanvasRect(PreserveAspectRect(rect, sprite.nativeSize, glm::clamp(pivot, 0.0f, 1.0f)));
    }
    glm::vec4 border = image.borderColor;
    border.a *= node.alpha;
    switch (sprite.kind) {
        case SpriteKind::Icon: {
            // The outline is stored as a fraction of the distance field's spread over the icon box.
            const float unitsPerIconUnit = std::max(drawn.Size().x, drawn.Size().y) * 0.5f;
            sprite.border = unitsPerIconUnit > 0.0f
                                ? image.iconOutline / unitsPerIconUnit / (2.0f * SpriteAtlas::DISTANCE_SPREAD)
                                : 0.0f;
            border = image.iconOutlineColor;
            border.a *= node.alpha;
            break;
        }
        case SpriteKind::RoundedRect:
            // A sprite keeps its own radius unless the image sets one; the border is always the
            // image's.
            if (image.cornerRadius > 0.0f) sprite.radius = image.cornerRadius;
            sprite.border = image.border;
            break;
        default:
            break;
    }
    canvas_.DrawSprite(drawn, sprite, color, fill, border);
}

void UiNodePainter::PaintBackdrop(glm::vec4 color, const CanvasSnapshot::Node& node, const CanvasRect& area,
                                  bool translated) {
    if (!blurOn_) {
        // Without the blur, darken by as much as the tint would.
        const float dark = (1.0f - Luminance(glm::vec3(color))) * color.a;
        canvas_.DrawRect(area, {0.0f, 0.0f, 0.0f, dark});
        return;
    }
    // The backdrop is sampled at screen positions, so it is drawn untransformed over the bounds.
    const CanvasRect bounds = ToCanvasRect(BoundsOf(WorldCorners(node.rect, node.world)));
    // Only nodes that are not plain translations have a transform pushed, hence the same test on
    // both sides of the draw.
    if (!translated) canvas_.PopTransform();
    canvas_.DrawBackdrop(bounds, color);
    if (!translated) canvas_.PushTransform(To2D(node.world));
}

// An empty label is still drawn when it shows a caret, as an empty text field does while it is
// edited.
void UiNodePainter::PaintLabel(const UiLabel& label, float alpha, const UiRect& rect) {
    if (label.text.empty() && !label.showCaret) return;
    TextStyle style = label.Style();
    style.color.a *= alpha;
    // The label's own alpha is multiplied in too, so fading the label fades its outline and shadow
    // with it.
    style.outlineColor.a *= alpha * label.color.a;
    style.shadowColor.a *= alpha * label.color.a;
    const CanvasRect area = ToCanvasRect(rect);
    // Has to come before both draws, because the text and the caret take their size from the
    // style.
    if (label.shrinkToFit) style.size = FittedSize(label, style, area.Size());
    if (!label.text.empty()) canvas_.DrawText(label.text, area, style);
    if (label.showCaret) PaintCaret(label, style, area);
}

void UiNodePainter::PaintCaret(const UiLabel& label, const TextStyle& style, const CanvasRect& area) {
    // One line of text (a text field's): the caret stands just after its last character.
    const float width = label.text.empty() ? 0.0f : canvas_.MeasureText(label.text, style).x;
    const float height = style.size * 1.1f;
    // Never thinner than 3 units: size 48 gives 3.36, size 40 would give 2.8 and is raised to 3.
    const float thickness = std::max(3.0f, style.size * 0.07f);
    // Starts from left alignment. Centred text reaches half its width past the middle: 60 wide in
    // a rectangle from 0 to 200 ends at 130. Right-aligned text ends at the rectangle's edge, so
    // the caret stands just outside it.
    float x = area.min.x + width;
    if (style.align == TextAlign::Center) x = area.Center().x + width * 0.5f;
    if (style.align == TextAlign::Right) x = area.max.x;
    float bottom = area.Center().y - height * 0.5f;
    if (style.verticalAlign == TextVerticalAlign::Top) bottom = area.max.y - height;
    if (style.verticalAlign == TextVerticalAlign::Bottom) bottom = area.min.y;
    // Leaves a gap of half the caret's thickness after the last character.
    x += thickness * 0.5f;
    canvas_.DrawRect({{x, bottom}, {x + thickness, bottom + height}}, style.color);
}

// `style` is a copy, so the sizes tried here do not reach the caller, which takes over only the
// result.
float UiNodePainter::FittedSize(const UiLabel& label, TextStyle style, glm::vec2 box) {
    // What the test reads, behind one reference: a std::function keeps a capture that small in
    // place, where one of each variable would be allocated for every label every frame.
    struct Probe {
        Canvas2D& canvas;
        const UiLabel& label;
        TextStyle& style;
        glm::vec2 box;
    } probe{canvas_, label, style, box};
    const auto fits = [&probe](float size) {
        probe.style.size = size;
        const glm::vec2 extent = probe.canvas.MeasureText(probe.label.text, probe.style, probe.box.x);
        // Half a unit of tolerance keeps rounding in the measurement from costing a font size:
        // 100.4 still fits a box of 100.
        return extent.x <= probe.box.x + 0.5f && extent.y <= probe.box.y + 0.5f;
    };
    return LargestFittingFontSize(label.fontSize, label.minFontSize, fits);
}

// A linear search by address; the image itself is not read.
void ImageTints::Set(const UiImage* image, glm::vec4 tint) {
    for (auto& [tinted, value] : tints_) {
        if (tinted == image) {
            value = tint;
            return;
        }
    }
    tints_.emplace_back(image, tint);
}

// The pointer leads into the vector, so it holds only until the next Set or Clear. PaintImage
// reads it at once.
const glm::vec4* ImageTints::Find(const UiImage* image) const {
    for (const auto& [tinted, value] : tints_) {
        if (tinted == image) return &value;
    }
    return nullptr;
}

}  // namespace engine
