#pragma once

// The screenshot tests' common set-up: an offscreen window with an OpenGL ES renderer, and the
// pictures they take saved next to the game binary for people to look at. Header-only, as every
// folder of tests/ is its own test program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/window/image_file.h"
#include "engine/window/window.h"
#include "test_paths.h"

namespace test_support {

// A window on SDL's offscreen driver with a GL ES renderer on its context, or why there is none
// (a machine without the driver or the context skips the pictures rather than failing).
struct OffscreenScreen {
    // Declared before the renderer, so that the renderer goes first: it lives in the window's context.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::string missing;

    static OffscreenScreen Open(const engine::WindowSettings& settings) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        OffscreenScreen screen;
        auto window = engine::Window::Create(settings);
        if (!window) {
            screen.missing = "no window: " + window.error();
            return screen;
        }
        screen.window = std::move(*window);
        auto renderer = engine::CreateGlRenderer();
        if (!renderer) {
            screen.missing = "no OpenGL ES context: " + renderer.error();
            screen.window.reset();
            return screen;
        }
        screen.renderer = std::move(*renderer);
        return screen;
    }

    explicit operator bool() const { return renderer != nullptr; }

    void Close() {
        renderer.reset();
        window.reset();
    }
};

inline std::filesystem::path ScreenshotFolder() {
    return std::filesystem::path(VELLOWAY_BINARY).parent_path();
}

inline void SaveScreenshot(const engine::Image& image, const std::string& fileName) {
    auto saved = engine::SavePng(image, (ScreenshotFolder() / fileName).string());
    EXPECT_TRUE(saved.ok()) << fileName << ": " << saved.error();
}

// Reads the frame last drawn and saves it; a frame that cannot be read fails the test and comes
// back empty.
inline engine::Image SaveFrame(const engine::Renderer& renderer, const std::string& fileName) {
    auto image = renderer.ReadFrame();
    EXPECT_TRUE(image.ok()) << fileName << ": " << image.error();
    if (!image.ok()) return {};
    SaveScreenshot(*image, fileName);
    return std::move(*image);
}

}  // namespace test_support
