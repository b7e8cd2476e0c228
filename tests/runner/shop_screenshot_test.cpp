/*
 * Draws the skin shop over the demo world in an offscreen window, checks the contrast of its texts
 * and saves four frames as PNG. One window serves the whole suite, while SetUp builds a new engine
 * with its templates, world and canvas stages, and resets the shared service tables. The test
 * grants skins and money first, then OpenShop sets up the overlays and popup manager and opens the
 * shop through them. After that the test turns the page by hand, buys on page 0 and lets the
 * roulette run out.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <vector>

#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "core/popup/popup_manager.h"
#include "core/popup/popup_templates.h"
#include "core/ui/overlays.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_stage.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/render/text_cache.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/world/render_stage.h"
#include "engine/world/world_demo_scene.h"
#include "engine/world/world_stages.h"
#include "runner/character_skins.h"
#include "runner/shop/pagination_ui.h"
#include "runner/shop/shop_layout.h"
#include "runner/shop/shop_services.h"
#include "runner/shop/skin_slot.h"
#include "runner/shop/skin_ui.h"
#include "support/label_contrast.h"
#include "support/offscreen_screen.h"

using runner::shop::SkinUI;

namespace {

// The shop over the demo world in an offscreen window: both pages, the roulette mid-spin and a
// won skin, saved as PNG files next to the binary for people to look at.
class ShopScreenshot : public testing::Test {
protected:
    static void SetUpTestSuite() {
        screen_ = test_support::OffscreenScreen::Open({.title = "velloway shop screenshots"});
    }
    static void TearDownTestSuite() { screen_.Close(); }

    void SetUp() override {
        // Skipping here leaves out the test body, but GoogleTest still calls TearDown, which then
        // resets pointers that are still null.
        if (!screen_) GTEST_SKIP() << screen_.missing;
        core::ResetServices();
        core::Services().crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
        runner::shop::Services() = {};
        // Set after the table is cleared and before the shop opens, so the reward button with its
        // "+50" is there for the contrast check.
        runner::shop::Services().isRewardAvailable = [] { return true; };
        engine_ = std::make_unique<engine::Engine>();
        runner::RegisterCharacterTemplates(engine_->Templates());
        runner::shop::RegisterSkinShopTemplate(engine_->Templates());
        engine::BuildWorldDemoScene(engine_->Scenes().ActiveScene());
        stages_ = engine::InstallWorldStages(*engine_, screen_.renderer.get());
        stages_->Render().SetViewportSize(kSize);
        canvasStage_ = engine::InstallCanvasStage(
            *engine_, stages_->Render(),
            std::make_shared<engine::TextCache>(engine::TtfTextRasterizer::Create()));
    }

    // Takes things down in the reverse order of SetUp: the canvas stage was installed on the world
    // stages' renderer, and both were installed on the engine.
    void TearDown() override {
        canvasStage_.reset();
        stages_.reset();
        engine_.reset();
        runner::shop::Services() = {};
        core::ResetServices();
    }

    // Opens the shop as the overlay's skin button does, over the popup manager's blurred backdrop.
    SkinUI& OpenShop() {
        core::RegisterPopupTemplates(engine_->Templates());
        engine::Scene& scene = engine_->Scenes().KeepAlive();
        engine_->GetLifecycle().BeginConstruction();
        core::OverlayObjects overlays = core::BuildOverlays(scene);
        auto& manager = scene.CreateObject("PopupManager").AddComponent<core::PopupManager>();
        // The manager's references are filled in before EndConstruction and the first frame, so it
        // has its list, group and blocker by the time a popup is opened.
        manager.PrefabPopupList = core::POPUP_LIST_TEMPLATE;
        manager.ParentPopupGroup = overlays.popupGroup;
        manager.ObjBackBlocking = overlays.backBlocker;
        manager.EventTriggerBackBlocking = overlays.backBlockerTrigger;
        engine_->GetLifecycle().EndConstruction();
        engine_->Frame();
        auto* shop = dynamic_cast<SkinUI*>(manager.OpenCommonPopup(core::PopupType::Skin, "Skin", "select"));
        EXPECT_NE(shop, nullptr);
        return *shop;
    }

    void Save(const std::string& name) { test_support::SaveFrame(*screen_.renderer, name); }

    static constexpr glm::ivec2 kSize{540, 960};
    static inline test_support::OffscreenScreen screen_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::WorldStages> stages_;
    std::unique_ptr<engine::CanvasRenderStage> canvasStage_;
};

}  // namespace

TEST_F(ShopScreenshot, BothPagesTheRouletteAndAWonSkin) {
    core::GameManager& game = *core::GameManager::Instance();
    for (int skin : {1, 3, 4, 7, 10, 12}) game.AddSkin(skin);
    game.SetSelected(3);
    // 200 covers page 0's price of 150 but not page 1's 300, so the strip has to be back on page 0
    // before the purchase below.
    game.AddMoney(200);
    SkinUI& shop = OpenShop();
    engine_->RunFrames(60);
    Save("shop_page0.png");
    // Every text of the shop (the prices and "+50" on the pill buttons too) at 4.5:1.
    std::vector<engine::UiLabel*> labels;
    shop.Object().GetComponentsInChildren(labels);
    // Without this, an empty list would let the contrast loop pass having checked nothing.
    EXPECT_FALSE(labels.empty());
    for (const engine::UiLabel* label : labels) {
        EXPECT_GE(test_support::ContrastBehind(*label), 4.5f)
            << label->Object().Name() << " \"" << label->Text() << "\"";
    }

    runner::shop::PaginationUI& strip = *shop.pagination.Get();
    strip.SetPage(1);
    // Page n rests at x = -n * width, so page 1 sits at -width. Writing the position directly
    // shows the page without waiting for a slide.
    engine::RectOf(strip.Object()).SetAnchoredPositionAxis(0, -strip.width);
    engine_->RunFrames(2);
    Save("shop_page1.png");

    strip.SetPage(0);
    engine::RectOf(strip.Object()).SetAnchoredPositionAxis(0, 0.0f);
    shop.OnEventBuySkin();
    // At 0.02 s a frame this is 0.4 s. Two laps over four unowned cells alone take 0.75 s, so the
    // frame is taken mid-spin.
    engine_->RunFrames(20);
    Save("shop_roulette.png");
    engine_->RunFrames(120);
    EXPECT_FALSE(shop.IsRouletteRunning());
    Save("shop_won.png");
}
