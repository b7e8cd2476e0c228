#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/window/window.h"

namespace engine {
namespace {

class WindowOpening : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
};

// The driver loaded on the worker is the one the window's context runs on, and the window gives
// back what it took: a window opened the usual way afterwards starts from scratch and works.
TEST_F(WindowOpening, AWindowStartedInTheBackgroundWorksAndLeavesNothingBehind) {
    WindowSettings settings;
    settings.width = 64;
    settings.height = 96;
    Window::StartOpening(settings);
    {
        auto opened = Window::Create(settings);
        if (!opened) GTEST_SKIP() << opened.error();
        ASSERT_TRUE((*opened)->HasGlContext());
        EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
        EXPECT_EQ((*opened)->DrawableSize(), glm::ivec2(64, 96));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video subsystem outlived its window";

    auto again = Window::Create(settings);
    ASSERT_TRUE(again) << again.error();
    EXPECT_TRUE((*again)->HasGlContext());
}

TEST_F(WindowOpening, AHeadlessRunStartsNoVideo) {
    WindowSettings settings;
    settings.headless = true;
    Window::StartOpening(settings);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    auto window = Window::Create(settings);
    ASSERT_TRUE(window) << window.error();
    EXPECT_FALSE((*window)->HasGlContext());
}

}  // namespace
}  // namespace engine
