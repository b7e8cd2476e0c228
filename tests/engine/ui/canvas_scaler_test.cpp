/*
 * Checks how a screen size in pixels becomes a scale factor and a canvas size, using the model's
 * default reference of 1080 x 1920. The canvas is the screen divided by the scale, and the result
 * object then converts points, drag thresholds and safe areas between the two units. Screens
 * without a usable size fall back to the reference.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"

namespace engine {
namespace {

// One row of the table: the screen and match settings go in, and the scale and canvas size are
// what must come out.
struct ScalingCase {
    const char* name;
    glm::vec2 screen;
    ScreenMatchMode mode;
    float match;
    float scale;
    glm::vec2 canvas;
};

TEST(CanvasScaler, ScalesWithTheScreenByTheMatchMode) {
    // Width and height each give a ratio to the reference. For 1920 x 1080 these are 1.778 and
    // 0.5625: match 0 takes the first, match 1 the second, Expand the smaller and Shrink the
    // larger. At match 0.5, ratios 0.5 and 1 give sqrt(0.5) = 0.70711.
    const ScalingCase cases[] = {
        {"desktop portrait window",
         {540, 960},
         ScreenMatchMode::MatchWidthOrHeight,
         0.0f,
         0.5f,
         {1080, 1920}},
        {"reference phone", {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f, {1080, 1920}},
        {"tall phone gains height",
         {1080, 2400},
         ScreenMatchMode::MatchWidthOrHeight,
         0.0f,
         1.0f,
         {1080, 2400}},
        {"wide window matching width",
         {1920, 1080},
         ScreenMatchMode::MatchWidthOrHeight,
         0.0f,
         1920.0f / 1080.0f,
         {1080, 607.5f}},
        {"wide window matching height",
         {1920, 1080},
         ScreenMatchMode::MatchWidthOrHeight,
         1.0f,
         0.5625f,
         {3413.333f, 1920}},
        {"wide window expanding", {1920, 1080}, ScreenMatchMode::Expand, 0.0f, 0.5625f, {3413.333f, 1920}},
        {"wide window shrinking",
         {1920, 1080},
         ScreenMatchMode::Shrink,
         0.0f,
         1920.0f / 1080.0f,
         {1080, 607.5f}},
        {"half match is the geometric mean",
         {540, 1920},
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         0.70711f,
         {763.675f, 2715.29f}},
        {"match beyond 1 clamps", {540, 960}, ScreenMatchMode::MatchWidthOrHeight, 3.0f, 0.5f, {1080, 1920}},
    };
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasScalerModel scaler;
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        const CanvasScaling scaling = scaler.Compute(c.screen);
        EXPECT_NEAR(scaling.scaleFactor, c.scale, 1e-4f);
        // Looser than the scale check because the expected sizes are rounded by hand, such as
        // 2715.29.
        EXPECT_NEAR(scaling.canvasSize.x, c.canvas.x, 0.05f);
        EXPECT_NEAR(scaling.canvasSize.y, c.canvas.y, 0.05f);
    }
}

TEST(CanvasScaler, ConvertsPixelsAndCanvasUnitsBothWays) {
    const CanvasScaling scaling = CanvasScalerModel{}.Compute({540, 960});
    EXPECT_EQ(scaling.ScreenToCanvas({270, 480}), glm::vec2(540, 960));
    EXPECT_EQ(scaling.CanvasToScreen({1080, 1920}), glm::vec2(540, 960));
    // The threshold is in pixels and follows the scale: 10 at the reference size, 5 at half of it.
    EXPECT_FLOAT_EQ(ScaledDragThreshold(scaling), 5.0f);
    EXPECT_FLOAT_EQ(ScaledDragThreshold(CanvasScalerModel{}.Compute({1080, 1920})), 10.0f);
}

TEST(CanvasScaler, MinimisedWindowFallsBackToTheReference) {
    // One bad side is enough: 540 x 0 still has a valid width ratio, yet the reference is used.
    for (const glm::vec2 screen : {glm::vec2{0, 0}, glm::vec2{540, 0}, glm::vec2{-1, 960}}) {
        const CanvasScaling scaling = CanvasScalerModel{}.Compute(screen);
        EXPECT_FLOAT_EQ(scaling.scaleFactor, 1.0f);
        EXPECT_EQ(scaling.canvasSize, glm::vec2(1080, 1920));
    }
}

TEST(CanvasScaler, SafeRectLeavesOutTheInsetsInCanvasUnits) {
    const CanvasScaling scaling = CanvasScalerModel{}.Compute({540, 1200});
    // Insets are pixels and the scale is 0.5, so they double: the bottom 17 raises min.y to 34,
    // and the top 44 lowers max.y from 2400 to 2312.
    const UiRect safe = scaling.SafeRect({.left = 0, .right = 0, .top = 44, .bottom = 17});
    EXPECT_EQ(safe.min, glm::vec2(0, 34));
    EXPECT_EQ(safe.max, glm::vec2(1080, 2312));
    // Insets larger than the screen leave an empty rectangle, never an inverted one.
    const UiRect none = scaling.SafeRect({.left = 400, .right = 400, .top = 0, .bottom = 0});
    EXPECT_GE(none.Width(), 0.0f);
}

}  // namespace
}  // namespace engine
