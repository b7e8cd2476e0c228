#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/ui_rect.h"

namespace engine {

// How a canvas scaler weighs the screen's width against its height.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of width and height matching by `matchWidthOrHeight` (0 width, 1 height)
    Expand,              // the canvas is never smaller than the reference in either axis
    Shrink,              // the canvas is never larger than the reference in either axis
};

// Screen-edge insets in pixels (a notch, rounded corners, a home indicator).
struct SafeAreaInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// One screen size as a canvas sees it. Screen and canvas share the origin (bottom-left) and y up;
// one canvas unit is `scaleFactor` screen pixels.
struct CanvasScaling {
    glm::vec2 screenSize{1080.0f, 1920.0f};
    glm::vec2 canvasSize{1080.0f, 1920.0f};
    float scaleFactor = 1.0f;

    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return pixels / scaleFactor; }
    glm::vec2 CanvasToScreen(glm::vec2 units) const { return units * scaleFactor; }
    UiRect CanvasRect() const { return {glm::vec2{0.0f}, canvasSize}; }
    // The part of the canvas clear of the insets, for layouts that must avoid a notch.
    UiRect SafeRect(const SafeAreaInsets& insets) const;
};

// Scales a screen-space canvas with the screen, designed at a reference resolution.
//
// The default matches width: the game is laid out for a 1080-unit-wide portrait screen (rows of cells,
// pages exactly one canvas width apart), and taller phones only add height, which anchored layouts
// absorb. Matching height would cut the sides off on every phone taller than 16:9. A landscape desktop
// window is better served by `Expand`, which keeps the whole 1080 x 1920 reference visible.
struct CanvasScalerModel {
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    // A screen with no area (a minimised window) is treated as the reference resolution, so layouts
    // never see zero or infinite canvas sizes.
    [[nodiscard]] CanvasScaling Compute(glm::vec2 screenPixels) const;
};

// The drag threshold in pixels for a screen: `referencePixels` at the reference resolution, scaled with
// the canvas so a drag starts after the same share of the screen on any phone and any window.
[[nodiscard]] float ScaledDragThreshold(const CanvasScaling& scaling, float referencePixels = 10.0f);

}  // namespace engine
