/*
 * Draws the ads' screen over the demo world in an offscreen window and judges the result by
 * sampled pixels and by the contrast of its texts and icons. One engine goes through the banner, a
 * rewarded video and an interstitial in turn. Two frames are copied into images that outlive it,
 * and their colours are checked after it is gone. Contrast is measured while an ad is up, because
 * it needs the live labels and icons. Without a window or an OpenGL ES context the test skips.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "age_gate_reset.h"
#include "core/config/settings.h"
#include "core/log_capture.h"
#include "core/platform/core_services.h"
#include "engine/canvas/canvas_stage.h"
#include "engine/engine.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/window/image_file.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/window/window.h"
#include "engine/world/world_demo_scene.h"
#include "engine/world/world_stages.h"
#include "services/ads/ad_network_manager.h"
#include "services/ads/advertising.h"
#include "services/ads/local_ads_screen.h"
#include "services/services_ports.h"
#include "support/label_contrast.h"
#include "test_paths.h"

using namespace engine;

namespace {

std::filesystem::path BuildFolder() {
    return std::filesystem::path(VELLOWAY_BINARY).parent_path();
}

// Frame rows run from the top; canvas units equal pixels at 1080 x 1920.
glm::vec4 At(const Image& image, glm::vec2 canvasUnits) {
    // Flips the vertical axis: canvas y 40 becomes row 1880, near the bottom. y must be above 0,
    // since 0 would give row 1920, one past the last.
    return image.ColorAt(static_cast<int>(canvasUnits.x), static_cast<int>(1920 - canvasUnits.y));
}

// Every shown text of the ads' screen reads at 4.5:1 against what is behind it, every icon at 3:1.
void ExpectReadable(Engine& engine) {
    SceneObject* canvas = engine.Scenes().FindObject(services::LocalAdsScreen::CANVAS_NAME);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(canvas, nullptr);
    std::vector<UiLabel*> labels;
    canvas->GetComponentsInChildren(labels);
    // Without a minimum count, a canvas with no labels would pass the loop below unchecked.
    EXPECT_GE(labels.size(), 4u);
    for (const UiLabel* label : labels) {
        if (label->Text().empty()) continue;
        EXPECT_GE(test_support::ContrastBehind(*label), 4.5f)
            << label->Object().Name() << " \"" << label->Text() << "\"";
    }
    std::vector<UiImage*> images;
    canvas->GetComponentsInChildren(images);
    for (const UiImage* icon : images) {
        // An image without a sprite is not treated as an icon, so it has no contrast to meet.
        if (icon->sprite.empty()) continue;
        EXPECT_GE(test_support::IconContrastBehind(*icon), 3.0f)
            << icon->Object().Name() << " " << icon->sprite;
    }
}

}  // namespace

// The banner under the demo world, then a rewarded test ad mid-countdown over it, drawn offscreen
// at phone resolution and saved next to the test programs.
TEST(LocalAdsScreenOffscreen, BannerStripAndTestAdOverTheWorld) {
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // window is created, because SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings windowSettings;
    windowSettings.title = "velloway ads test";
    auto window = Window::Create(windowSettings);
    if (!window) GTEST_SKIP() << "no window: " << window.error();
    auto gl = CreateGlRenderer();
    if (!gl) GTEST_SKIP() << "no OpenGL ES context: " << gl.error();
    std::unique_ptr<Renderer> renderer = std::move(*gl);
    auto text = std::make_shared<TextCache>(TtfTextRasterizer::Create());

    AgeGateReset ageGate;
    LogCapture quiet;
    core::ResetServices();
    // Must stay 1080 x 1920, because At has that height built in.
    const glm::ivec2 size{1080, 1920};
    Image withBanner;
    Image withVideo;
    {
        // The inner block destroys the engine and its stages before the checks below, while the
        // renderer, which the world holds as a plain pointer, lives on outside it.
        Engine engine;
        BuildWorldDemoScene(engine.Scenes().ActiveScene());
        auto world = InstallWorldStages(engine, renderer.get());
        world->Render().SetViewportSize(size);
        auto canvasStage = InstallCanvasStage(engine, world->Render(), text);
        auto connection = services::ConnectAdvertising(engine, core::Settings{});
        ASSERT_TRUE(connection.ok()) << connection.error();
        // Registered before AdNetworkInit is called, and removed again at the end of the block.
        services::Services().adNetworkSetup = (*connection)->ManagerSetup();

        AgeGateReset::Set(15, true, false);
        core::Services().adNetwork.AdNetworkInit();
        engine.RunFrames(60);
        auto first = renderer->ReadFrame();
        ASSERT_TRUE(first.ok()) << first.error();
        withBanner = std::move(*first);

        services::AdNetworkManager::Instance()->ShowRewardAVIAd([](bool) {});
        engine.RunFrames(110);
        auto second = renderer->ReadFrame();
        ASSERT_TRUE(second.ok()) << second.error();
        withVideo = std::move(*second);
        {
            // ExpectReadable runs twice, so the trace tells which ad a failure belongs to.
            SCOPED_TRACE("rewarded video over the banner");
            ExpectReadable(engine);
        }
        auto* screen = engine.Scenes().FindObjectOfType<services::LocalAdsScreen>();
        ASSERT_NE(screen, nullptr);
        // The video is closed first, with ten frames for that to take effect, so that the
        // interstitial does not meet an ad still on screen.
        screen->Ads()->RequestClose();
        engine.RunFrames(10);
        services::AdNetworkManager::Instance()->ShowInterstitalAd();
        engine.RunFrames(30);
        ASSERT_NE(screen->TestAdObject(), nullptr);
        EXPECT_TRUE(screen->TestAdObject()->ActiveSelf()) << "an interstitial shows";
        {
            SCOPED_TRACE("interstitial");
            ExpectReadable(engine);
        }
        // The setup came from the connection, so it goes first, and both go while the engine still
        // exists.
        services::Services().adNetworkSetup.reset();
        connection->reset();
    }
    services::ResetServices();
    core::ResetServices();
    EXPECT_TRUE(SavePng(withBanner, (BuildFolder() / "ads_banner.png").string()).ok());
    EXPECT_TRUE(SavePng(withVideo, (BuildFolder() / "ads_rewarded_video.png").string()).ok());

    // The strip is light grey along the bottom edge; the test ad covers the world in dark.
    const glm::vec4 strip = At(withBanner, {900, 40});
    // The three channels add up to 3.0 for pure white, so 2.6 means an average of about 0.87. The
    // dark cover's limit of 0.5 is an average below 0.17.
    EXPECT_GT(strip.r + strip.g + strip.b, 2.6f);
    const glm::vec4 cover = At(withVideo, {540, 100});
    EXPECT_LT(cover.r + cover.g + cover.b, 0.5f);
    // The card is white and its art panel carries the video's colour.
    const glm::vec4 card = At(withVideo, {540, 600});
    EXPECT_GT(card.r + card.g + card.b, 2.8f);
    const glm::vec4 art = At(withVideo, {540, 1420});
    // White, grey and black have equal blue and green, so the 0.2 margin passes only if a real
    // colour was drawn.
    EXPECT_GT(art.b, art.g + 0.2f);
}
