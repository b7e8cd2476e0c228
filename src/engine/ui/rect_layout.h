#pragma once

#include <array>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/ui_rect.h"

namespace engine {

// How a UI rectangle sits in its parent's rectangle: anchors, pivot, anchored position and size delta.
//
// The anchors are fractions of the parent's rectangle. The anchor reference point is the anchors'
// rectangle sampled at the pivot, and the anchored position is the pivot's offset from it. The size is
// the anchors' span plus the size delta: with meeting anchors the size delta is the size itself, with
// stretched anchors it is the (usually negative) sum of the margins.
struct RectLayout {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // A rectangle of fixed size whose pivot sits `position` away from one anchor point of the parent.
    static RectLayout Fixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            glm::vec2 pivot = {0.5f, 0.5f});
    // A rectangle that fills the parent, inset by `insetMin` at the left and bottom and by `insetMax` at
    // the right and top; positive insets shrink it.
    static RectLayout Stretch(glm::vec2 insetMin = {0.0f, 0.0f}, glm::vec2 insetMax = {0.0f, 0.0f});

    // Edge offsets from the anchor corners: lower-left corner from anchorMin, upper-right from anchorMax.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2{1.0f} - pivot); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);

    friend bool operator==(const RectLayout&, const RectLayout&) = default;
};

// Where a layout puts its element.
struct RectPlacement {
    glm::vec2 size{0.0f, 0.0f};
    // The pivot in the parent's local space, whose origin is the parent's pivot.
    glm::vec2 localPosition{0.0f, 0.0f};
    // The element's rectangle in its own local space: the pivot is the origin.
    UiRect localRect;

    // The rectangle in the parent's local space, before the element's own rotation and scale.
    UiRect RectInParent() const { return localRect.Offset(localPosition); }
};

[[nodiscard]] glm::vec2 AnchorReferencePoint(const RectLayout& layout, const UiRect& parentRect);
[[nodiscard]] RectPlacement PlaceRect(const RectLayout& layout, const UiRect& parentRect);

// The anchored position that puts the pivot at `localPosition`, for code that moves a UI object
// through its transform rather than its layout.
[[nodiscard]] glm::vec2 AnchoredPositionForLocal(const RectLayout& layout, const UiRect& parentRect,
                                                 glm::vec2 localPosition);

// Gives the element `size` under its current anchors (the size delta absorbs the anchors' span).
void SetSizeKeepingAnchors(RectLayout& layout, const UiRect& parentRect, glm::vec2 size);
void SetSizeKeepingAnchors(RectLayout& layout, const UiRect& parentRect, int axis, float size);

// Translation to the pivot, then rotation and scale about it.
[[nodiscard]] glm::mat4 LocalMatrix(glm::vec3 localPosition, const glm::quat& rotation, glm::vec3 scale);

// Corners of `localRect` under `world`, in canvas units: bottom-left, top-left, top-right, bottom-right.
[[nodiscard]] std::array<glm::vec2, 4> WorldCorners(const UiRect& localRect, const glm::mat4& world);
[[nodiscard]] UiRect BoundsOf(const std::array<glm::vec2, 4>& corners);

// The point of the element's plane (local z = 0) seen at `canvasPoint` looking straight down the canvas
// z axis, in the element's local units. Missing when the element is seen edge-on or scaled to zero,
// which is how a collapsed element stops catching touches.
[[nodiscard]] std::optional<glm::vec2> CanvasToLocal(const glm::mat4& world, glm::vec2 canvasPoint);

}  // namespace engine
