/*
 * Checks how FitWindow sizes and places a window within a screen's usable area, using a table of
 * cases with exact results. Every case is also tested against the general rule that the window
 * plus its borders stays inside that area.
 */
#include <gtest/gtest.h>

#include "engine/window/window.h"

namespace {

using engine::FitWindow;
using engine::WindowBorders;

TEST(WindowFit, AWindowFitsInsideTheUsableAreaWithItsFrameShrinkingOnlyWhenItMust) {
    struct Case {
        const char* what;
        glm::ivec2 wanted;
        glm::ivec4 usable;  // x, y, width, height
        WindowBorders borders;
        glm::ivec2 size;
        glm::ivec2 position;
        bool shrunk;
    };
    // In the second case the height left is 768 - 20 - 5 = 743, and the width follows as 743 * 9 /
    // 16 = 417.9, cut to 417. Centring the 419 px wide frame leaves 473 px on the left, and the 1
    // px border gives x = 474.
    const WindowBorders frame{20, 1, 5, 1};  // top, left, bottom, right
    const std::vector<Case> cases = {
        {"fits: centred, as asked", {540, 960}, {0, 0, 1920, 1080}, frame, {540, 960}, {690, 67}, false},
        {"too tall: 9:16 kept, the title bar on screen",
         {540, 960},
         {0, 0, 1366, 768},
         frame,
         {417, 743},
         {474, 20},
         true},
        {"a panel at the top: placed below it",
         {540, 960},
         {0, 32, 1366, 736},
         frame,
         {399, 711},
         {483, 52},
         true},
        {"too wide", {2000, 400}, {0, 0, 1000, 800}, WindowBorders{}, {1000, 200}, {0, 300}, true},
        {"a second screen to the right",
         {540, 960},
         {1920, 0, 1920, 1080},
         WindowBorders{},
         {540, 960},
         {2610, 60},
         false},
    };
    for (const Case& c : cases) {
        const engine::WindowPlacement placement = FitWindow(c.wanted, c.usable, c.borders);
        EXPECT_EQ(placement.size, c.size) << c.what;
        EXPECT_EQ(placement.position, c.position) << c.what;
        EXPECT_EQ(placement.shrunk, c.shrunk) << c.what;
        // The frame lies inside the usable area.
        EXPECT_GE(placement.position.x - c.borders.left, c.usable.x) << c.what;
        // The position is that of the content, not of the frame, so the borders are subtracted
        // here and added below.
        EXPECT_GE(placement.position.y - c.borders.top, c.usable.y) << c.what;
        EXPECT_LE(placement.position.x + placement.size.x + c.borders.right, c.usable.x + c.usable.z)
            << c.what;
        EXPECT_LE(placement.position.y + placement.size.y + c.borders.bottom, c.usable.y + c.usable.w)
            << c.what;
    }
}

}  // namespace
