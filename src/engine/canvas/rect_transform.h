#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/scene/component.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;

// Where a UI object sits in its parent's rectangle: anchors, pivot, anchored position and size
// delta (see RectLayout). Every object of a UI tree has one; the tree walk lays it out and writes
// the pivot's place into the object's Transform (x, y; z, rotation and scale stay the Transform's),
// and a position written to the Transform directly (a LocalMove tween) moves the anchored position.
class RectTransform : public Component {
public:
    RectLayout layout;

    glm::vec2 AnchorMin() const { return layout.anchorMin; }
    glm::vec2 AnchorMax() const { return layout.anchorMax; }
    glm::vec2 Pivot() const { return layout.pivot; }
    glm::vec2 AnchoredPosition() const { return layout.anchoredPosition; }
    glm::vec2 SizeDelta() const { return layout.sizeDelta; }
    void SetAnchorMin(glm::vec2 anchor) { layout.anchorMin = anchor; }
    void SetAnchorMax(glm::vec2 anchor) { layout.anchorMax = anchor; }
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    void SetPivot(glm::vec2 pivot) { layout.pivot = pivot; }
    void SetAnchoredPosition(glm::vec2 position);
    void SetAnchoredPositionAxis(int axis, float value);
    void SetSizeDelta(glm::vec2 size) { layout.sizeDelta = size; }
    // Gives the rectangle `size` under its current anchors.
    void SetSize(glm::vec2 size);
    // Fixed size at one anchor point; the rectangle filling the parent with insets.
    void SetFixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
    void SetStretch(glm::vec2 insetMin = {0.0f, 0.0f}, glm::vec2 insetMax = {0.0f, 0.0f});

    // The laid-out rectangle in the object's own space (the pivot at the origin), computed now from
    // the parents' layouts and the current screen.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }
    // The rectangle's corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> CanvasCorners() const;
    // The rectangle's centre in screen pixels (y up), for flying things towards a HUD counter.
    glm::vec2 ScreenCenter() const;
    // The canvas above, or null when the object is not under one.
    Canvas* GetCanvas() const;

    // The parent's rectangle in its own space (the canvas's for a top-level object).
    UiRect ParentRect() const;

    // Applied by the tree walk: keeps the Transform and the layout in step.
    void SyncFromTransform(const UiRect& parentRect);
    void WriteToTransform(glm::vec2 localPosition);

private:
    glm::vec2 written_{0.0f};
    bool hasWritten_ = false;
};

}  // namespace engine
