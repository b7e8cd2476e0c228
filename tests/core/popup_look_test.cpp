/*
 * Renders popups and the loading overlay offscreen and checks the pictures by sampling pixels and
 * measuring label contrast. The screen and the text rasterizer are opened once for the suite,
 * while the world and canvas stages are built for each test on its own engine. If no offscreen
 * screen can be opened, the tests are skipped with the reason.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/popup/popup_manager.h"
#include "core/scene/core_scenes.h"
#include "core/scene/scene_control_manager.h"
#include "core/ui/ui_manager.h"
#include "core_fixture.h"
#include "engine/canvas/canvas_stage.h"
#include "engine/render/text_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/sequence_scheduler.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/world/world_demo_scene.h"
#include "engine/world/world_stages.h"
#include "support/label_contrast.h"
#include "support/offscreen_screen.h"

namespace {

constexpr glm::ivec2 kSize{540, 960};

// The core's popups and overlays drawn offscreen over the demo world, saved next to the test
// program for people to look at, with a few pixels checked.
class PopupLook : public CoreFixture {
protected:
    static void SetUpTestSuite() {
        screen_ = test_support::OffscreenScreen::Open({.title = "velloway popup look"});
        // Without a screen the tests are skipped, so the rasterizer is not needed.
        if (screen_) rasterizer_ = engine::TtfTextRasterizer::Create();
    }
    static void TearDownTestSuite() {
        screen_.Close();
        rasterizer_.reset();
    }

    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, but TearDown still runs. It must therefore cope
        // with world and canvas being null.
        if (!screen_) GTEST_SKIP() << screen_.missing;
        world = engine::InstallWorldStages(*engine, screen_.renderer.get());
        world->Render().SetViewportSize(kSize);
        // The canvas stage is built on the world's render stage, so it has to be made after the
        // world and released before it.
        canvas = engine::InstallCanvasStage(*engine, world->Render(),
                                            std::make_shared<engine::TextCache>(rasterizer_));
        core::RegisterCoreScenes(engine->Scenes());
        // The content has to be set before the scenes load, or the game scene would be built
        // without the demo world.
        core::SetGameSceneContent([](engine::Scene& scene) { engine::BuildWorldDemoScene(scene); });
        engine->Scenes().Load(core::FIRST_SCENE, engine::LoadMode::Immediate);
        // Runs until the start-up sequences have finished, with a limit of 100 frames so that one
        // which never ends cannot hang the test.
        for (int frame = 0; frame < 100 && engine->Sequences().RunningCount() > 0; ++frame) engine->Frame();
        engine->RunFrames(5);
    }
    void TearDown() override {
        // The content function is held outside the fixture, so it is cleared here for the tests
        // that follow.
        core::SetGameSceneContent({});
        canvas.reset();
        world.reset();
    }

    engine::Image Shoot(const std::string& name) {
        // Gives opening animations 20 frames to settle before the picture is taken.
        engine->RunFrames(20);
        return test_support::SaveFrame(*screen_.renderer, "core_" + name + ".png");
    }

    // Takes fractions of the picture instead of pixels: (0.5, 0.5) on a 540 by 960 image reads
    // pixel (270, 480). Both must stay below 1, since 1 would land one past the last pixel.
    static glm::vec4 At(const engine::Image& image, float x, float y) {
        return image.ColorAt(static_cast<int>(x * static_cast<float>(image.width)),
                             static_cast<int>(y * static_cast<float>(image.height)));
    }

    std::unique_ptr<engine::WorldStages> world;
    std::unique_ptr<engine::CanvasRenderStage> canvas;

    static inline test_support::OffscreenScreen screen_;
    static inline std::shared_ptr<engine::TtfTextRasterizer> rasterizer_;
};

TEST_F(PopupLook, GenericBoxesAndRatingAreWhiteCardsOverADimmedBackdrop) {
    const engine::Image before = Shoot("game");
    const struct {
        core::PopupType type;
        const char* name;
    } boxes[] = {{core::PopupType::PopupCommonYesNo, "popup_yesno"},
                 {core::PopupType::PopupCommonInfo, "popup_info"},
                 {core::PopupType::PopupCommonAlarm, "popup_alarm"},
                 {core::PopupType::Rating, "popup_rating"}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        core::Popup* popup = core::PopupManager::Instance()->Open(box.type, true);
        ASSERT_NE(popup, nullptr);
        const engine::Image image = Shoot(box.name);
        // Every text of the box, its buttons' captions too, reads at 4.5:1.
        std::vector<engine::UiLabel*> labels;
        popup->Object().GetComponentsInChildren(labels);
        EXPECT_FALSE(labels.empty());
        for (const engine::UiLabel* label : labels) {
            EXPECT_GE(test_support::ContrastBehind(*label), 4.5f) << "\"" << label->Text() << "\"";
        }
        const glm::vec4 card = At(image, 0.5f, 0.45f);
        // Pure white sums to 3.0 over the three channels, so 2.8 leaves a little room for
        // blending.
        EXPECT_GT(card.r + card.g + card.b, 2.8f) << "the card's middle is white";
        const glm::vec4 corner = At(image, 0.05f, 0.05f);
        const glm::vec4 open = At(before, 0.05f, 0.05f);
        // The same pixel is compared with the picture taken before any popup, as the colour of the
        // world there is not fixed.
        EXPECT_LT(corner.r + corner.g + corner.b, open.r + open.g + open.b) << "the game behind is dimmed";
        // Closes this box before the next one opens, so that a picture never shows two boxes
        // stacked.
        core::PopupManager::Instance()->CloseAllPopup(false);
    }
}

TEST_F(PopupLook, WaitOverlayShowsItsBox) {
    core::UIManager::Instance()->ShowLoading();
    const engine::Image image = Shoot("modal_loading");
    // The box is sampled at its middle, where it must be nearly white.
    const glm::vec4 box = At(image, 0.5f, 0.5f);
    EXPECT_GT(box.r + box.g + box.b, 2.8f);
    core::UIManager::Instance()->HideLoading();
}

}  // namespace
