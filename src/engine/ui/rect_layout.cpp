/*
 * Converts a layout's anchors, pivot and offsets into concrete rectangles and matrices, and maps
 * canvas points back. PlaceRect computes the size and the pivot's position within the parent;
 * AnchoredPositionForLocal and the SetSizeKeepingAnchors pair invert those two formulas, so a
 * change on one side needs the matching change on the other. WorldCorners takes a local rectangle
 * through a world matrix, and CanvasToLocal undoes that projection where it can be inverted.
 */
#include "engine/ui/rect_layout.h"

#include <cassert>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

RectLayout RectLayout::Fixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    RectLayout layout;
    layout.anchorMin = anchor;
    layout.anchorMax = anchor;
    layout.pivot = pivot;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
    return layout;
}

RectLayout RectLayout::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    RectLayout layout;
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {1.0f, 1.0f};
    // Insets point inwards while offsets point right and up, hence the minus: insets 10 and 20
    // give offsets 10 and -20, a size delta of -30 and a width of 170 in a parent 200 wide.
    layout.SetOffsets(insetMin, -insetMax);
    return layout;
}

void RectLayout::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    // Reads the pivot, so set that first; changing it afterwards moves the edges unless the size
    // delta is zero.
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

glm::vec2 AnchorReferencePoint(const RectLayout& layout, const UiRect& parentRect) {
    const glm::vec2 parentSize = parentRect.Size();
    const glm::vec2 lo = parentRect.min + layout.anchorMin * parentSize;
    const glm::vec2 hi = parentRect.min + layout.anchorMax * parentSize;
    return lo + (hi - lo) * layout.pivot;
}

RectPlacement PlaceRect(const RectLayout& layout, const UiRect& parentRect) {
    RectPlacement placement;
    placement.size = (layout.anchorMax - layout.anchorMin) * parentRect.Size() + layout.sizeDelta;
    placement.localPosition = AnchorReferencePoint(layout, parentRect) + layout.anchoredPosition;
    // With pivot 0.25 and size 100 the rectangle runs from -25 to 75.
    placement.localRect.min = -layout.pivot * placement.size;
    placement.localRect.max = (glm::vec2{1.0f} - layout.pivot) * placement.size;
    return placement;
}

glm::vec2 AnchoredPositionForLocal(const RectLayout& layout, const UiRect& parentRect,
                                   glm::vec2 localPosition) {
    return localPosition - AnchorReferencePoint(layout, parentRect);
}

void SetSizeKeepingAnchors(RectLayout& layout, const UiRect& parentRect, glm::vec2 size) {
    layout.sizeDelta = size - (layout.anchorMax - layout.anchorMin) * parentRect.Size();
}

void SetSizeKeepingAnchors(RectLayout& layout, const UiRect& parentRect, int axis, float size) {
    assert((axis == 0 || axis == 1) && "a rectangle has axes 0 (x) and 1 (y)");
    layout.sizeDelta[axis] =
        size - (layout.anchorMax[axis] - layout.anchorMin[axis]) * parentRect.Size()[axis];
}

glm::mat4 LocalMatrix(glm::vec3 localPosition, const glm::quat& rotation, glm::vec3 scale) {
    glm::mat4 matrix = glm::translate(glm::mat4{1.0f}, localPosition) * glm::mat4_cast(rotation);
    // glm::scale multiplies on the right, so points are scaled first, then rotated, then moved.
    return glm::scale(matrix, scale);
}

std::array<glm::vec2, 4> WorldCorners(const UiRect& localRect, const glm::mat4& world) {
    const auto map = [&world](float x, float y) {
        const glm::vec4 p = world * glm::vec4{x, y, 0.0f, 1.0f};
        return glm::vec2{p.x, p.y};
    };
    return {map(localRect.min.x, localRect.min.y), map(localRect.min.x, localRect.max.y),
            map(localRect.max.x, localRect.max.y), map(localRect.max.x, localRect.min.y)};
}

UiRect BoundsOf(const std::array<glm::vec2, 4>& corners) {
    // Starts from a real corner, since a zero rectangle would pull the origin into the bounds.
    UiRect bounds{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

std::optional<glm::vec2> CanvasToLocal(const glm::mat4& world, glm::vec2 canvasPoint) {
    // Canvas xy of a local plane point (u, v) is u * column0.xy + v * column1.xy + column3.xy, whatever
    // the depth, so the inverse is a 2 x 2 solve.
    const float a = world[0][0], b = world[1][0];
    const float c = world[0][1], d = world[1][1];
    const float det = a * d - b * c;
    const float scale = std::abs(a) + std::abs(b) + std::abs(c) + std::abs(d);
    // Comparing against the squared scale makes the test independent of the element's overall
    // size, and the negated form also rejects NaN, for which the comparison is false.
    if (!(std::abs(det) > 1e-6f * scale * scale) || !std::isfinite(det)) {
        return std::nullopt;
    }
    const float x = canvasPoint.x - world[3][0];
    const float y = canvasPoint.y - world[3][1];
    return glm::vec2{(d * x - b * y) / det, (a * y - c * x) / det};
}

}  // namespace engine
