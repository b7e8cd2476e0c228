#pragma once

#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/canvas2d.h"
#include "engine/ui/canvas_snapshot.h"

namespace engine {

class SceneObject;
class UiImage;
class UiLabel;
class UiSprites;

// The tints of the buttons that target images. Kept by its owner from frame to frame and filled
// again each frame: its storage stays, so a frame allocates nothing for it.
class ImageTints {
public:
    void Clear() { tints_.clear(); }
    // A later tint of the same image replaces the earlier one.
    void Set(const UiImage* image, glm::vec4 tint);
    // Null when no button tints `image`.
    const glm::vec4* Find(const UiImage* image) const;

private:
    std::vector<std::pair<const UiImage*, glm::vec4>> tints_;
};

// Draws the images and labels of one laid-out UI node into a canvas recording, in component order,
// with the node's group alpha and the tints of the buttons that target its images.
class UiNodePainter {
public:
    using Tints = ImageTints;

    UiNodePainter(Canvas2D& canvas, const UiSprites& sprites, bool blurOn, const Tints& tints)
        : canvas_(canvas), sprites_(sprites), blurOn_(blurOn), tints_(tints) {}

    void Paint(const CanvasSnapshot::Node& node, const SceneObject& object);

    // Canvas-unit bounds of what Paint draws for the node: its rectangle, grown by its shadows and
    // by the text a label runs past its rectangle with (measured with `measure`'s scale).
    static UiRect DrawnBounds(const CanvasSnapshot::Node& node, const SceneObject& object, Canvas2D& measure);

private:
    void PaintImage(const UiImage& image, const CanvasSnapshot::Node& node, const UiRect& rect,
                    bool translated);
    void PaintBackdrop(glm::vec4 color, const CanvasSnapshot::Node& node, const CanvasRect& area,
                       bool translated);
    void PaintLabel(const UiLabel& label, float alpha, const UiRect& rect);
    void PaintCaret(const UiLabel& label, const TextStyle& style, const CanvasRect& area);
    float FittedSize(const UiLabel& label, TextStyle style, glm::vec2 box);

    Canvas2D& canvas_;
    const UiSprites& sprites_;
    bool blurOn_;
    const Tints& tints_;
};

}  // namespace engine
