/*
 * Works out UI rectangles on demand and keeps the layout and the Transform in step. Rect and
 * ParentRect call each other up to the canvas and cache nothing, so a changed layout shows at
 * once. In a tree walk SyncFromTransform has to come before WriteToTransform, or a position set by
 * a tween would be overwritten.
 */
#include "engine/canvas/rect_transform.h"

#include <cassert>

#include "engine/canvas/canvas.h"
#include "engine/scene/scene_object.h"

namespace engine {

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    layout.anchorMin = anchorMin;
    layout.anchorMax = anchorMax;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    layout.anchoredPosition = position;
}

void RectTransform::SetAnchoredPositionAxis(int axis, float value) {
    assert((axis == 0 || axis == 1) && "an anchored position has axes 0 (x) and 1 (y)");
    layout.anchoredPosition[axis] = value;
}

// Measured against the parent as it is now: under stretched anchors the size changes again with
// the parent.
void RectTransform::SetSize(glm::vec2 size) {
    SetSizeKeepingAnchors(layout, ParentRect(), size);
}

void RectTransform::SetFixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    layout = RectLayout::Fixed(anchor, position, size, pivot);
}

void RectTransform::SetStretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    layout = RectLayout::Stretch(insetMin, insetMax);
}

// A canvas on the parent wins over its RectTransform; with neither, the result is a default
// rectangle.
UiRect RectTransform::ParentRect() const {
    const SceneObject* parent = Object().Parent();
    if (parent == nullptr) return {};
    if (const Canvas* canvas = parent->GetComponent<Canvas>()) return canvas->Scaling().CanvasRect();
    if (const RectTransform* rect = parent->GetComponent<RectTransform>()) return rect->Rect();
    return {};
}

UiRect RectTransform::Rect() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) return canvas->Scaling().CanvasRect();
    return PlaceRect(layout, ParentRect()).localRect;
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
    glm::mat4 toCanvas{1.0f};
    if (const Canvas* canvas = GetCanvas()) {
        // Goes from the object's space to the world and on into the canvas's space. Without a
        // canvas the corners stay in the object's own space.
        toCanvas = canvas->GetTransform().WorldToLocal() * GetTransform().LocalToWorld();
    }
    return WorldCorners(Rect(), toCanvas);
}

glm::vec2 RectTransform::ScreenCenter() const {
    const Canvas* canvas = GetCanvas();
    const UiRect bounds = BoundsOf(CanvasCorners());
    return canvas ? canvas->CanvasToScreen(bounds.Center()) : bounds.Center();
}

Canvas* RectTransform::GetCanvas() const {
    return Object().GetComponentInParent<Canvas>();
}

void RectTransform::SyncFromTransform(const UiRect& parentRect) {
    const glm::vec3& local = GetTransform().LocalPosition();
    // Before the first write the layout wins over whatever the Transform held. Afterwards a
    // difference means someone else moved it: written at (10, 0) and found at (30, 0), the
    // anchored position is recomputed for (30, 0).
    if (hasWritten_ && glm::vec2(local) != written_) {
        layout.anchoredPosition = AnchoredPositionForLocal(layout, parentRect, glm::vec2(local));
    }
}

void RectTransform::WriteToTransform(glm::vec2 localPosition) {
    Transform& transform = GetTransform();
    const glm::vec3& local = transform.LocalPosition();
    if (glm::vec2(local) != localPosition) transform.SetLocalPosition({localPosition, local.z});
    written_ = localPosition;
    hasWritten_ = true;
}

}  // namespace engine
