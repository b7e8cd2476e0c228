/*
 * Checks how PortraitArea fits a centred area into various window sizes and shifts window points
 * into it.
 */
#include <gtest/gtest.h>

#include "engine/render/portrait_area.h"

using engine::PortraitArea;

TEST(PortraitArea, WideWindowsGetACentredNineBySixteenAreaNarrowOnesTheWholeWindow) {
    struct Case {
        glm::ivec2 window;
        glm::ivec2 offset;
        glm::ivec2 size;
    };
    // For 960x540 the width is 540 * 9 / 16 = 303.75, rounded to 304, and the left bar is (960 -
    // 304) / 2 = 328.
    const Case cases[] = {
        {{540, 960}, {0, 0}, {540, 960}},    // the phone's own shape
        {{540, 1200}, {0, 0}, {540, 1200}},  // taller: width still matches
        {{960, 540}, {328, 0}, {304, 540}},  // landscape
        {{540, 720}, {67, 0}, {405, 720}},   // 3:4
        {{961, 540}, {328, 0}, {304, 540}},  // an odd bar pixel goes to the right
    };
    for (const Case& c : cases) {
        const PortraitArea area = PortraitArea::Of(c.window);
        EXPECT_EQ(area.offset, c.offset) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(area.size, c.size) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(area.FillsWindow(c.window), c.offset == glm::ivec2(0));
    }
    // The left bar is subtracted from x: 500 - 328 = 172.
    EXPECT_EQ(PortraitArea::Of({960, 540}).FromWindow({500.0f, 100.0f}), glm::vec2(172.0f, 100.0f));
}
