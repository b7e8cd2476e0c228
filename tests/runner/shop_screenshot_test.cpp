#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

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
#include "engine/loop/engine.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/window/image_file.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/window/window.h"
#include "engine/world/render_stage.h"
#include "engine/world/world_demo_scene.h"
#include "engine/world/world_stages.h"
#include "runner/character_skins.h"
#include "runner/shop/pagination_ui.h"
#include "runner/shop/shop_layout.h"
#include "runner/shop/shop_services.h"
#include "runner/shop/skin_slot.h"
#include "runner/shop/skin_ui.h"

using runner::shop::SkinUI;

namespace {

std::filesystem::path BuildFolder() {
    return std::filesystem::path(VELLOWAY_BINARY).parent_path();
}

// The shop over the demo world in an offscreen window: both pages, the roulette mid-spin and a
// won skin, saved as PNG files next to the binary for people to look at.
class ShopScreenshot : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings settings;
        settings.title = "velloway shop screenshots";
        auto window = engine::Window::Create(settings);
        if (!window) {
            skipReason_ = window.error();
            return;
        }
        window_ = std::move(*window);
        auto renderer = engine::CreateGlRenderer();
        if (!renderer) {
            skipReason_ = renderer.error();
            window_.reset();
            return;
        }
        renderer_ = std::move(*renderer);
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }

    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no OpenGL ES context: " << skipReason_;
        core::ResetServices();
        core::Services().crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
        runner::shop::Services() = {};
        runner::shop::Services().isRewardAvailable = [] { return true; };
        engine_ = std::make_unique<engine::Engine>();
        runner::RegisterCharacterTemplates(engine_->Templates());
        runner::shop::RegisterSkinShopTemplate(engine_->Templates());
        engine::BuildWorldDemoScene(engine_->Scenes().ActiveScene());
        stages_ = engine::InstallWorldStages(*engine_, renderer_.get());
        stages_->Render().SetViewportSize(kSize);
        canvasStage_ = std::make_unique<engine::CanvasRenderStage>(
            *engine_, std::make_shared<engine::TextCache>(engine::TtfTextRasterizer::Create()));
        stages_->Render().AddPassProvider([this](engine::FrameDescription& frame, glm::ivec2 viewport) {
            canvasStage_->AppendPasses(frame, viewport);
        });
    }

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
        auto& manager = scene.CreateObject("PopupManager").AddComponent<PopupManager>();
        manager.PrefabPopupList = core::POPUP_LIST_TEMPLATE;
        manager.ParentPopupGroup = overlays.popupGroup;
        manager.ObjBackBlocking = overlays.backBlocker;
        manager.EventTriggerBackBlocking = overlays.backBlockerTrigger;
        engine_->GetLifecycle().EndConstruction();
        engine_->Frame();
        auto* shop = dynamic_cast<SkinUI*>(manager.OpenCommonPopup(PopupType::Skin, "Skin", "select"));
        EXPECT_NE(shop, nullptr);
        return *shop;
    }

    void Save(const std::string& name) {
        auto image = renderer_->ReadFrame();
        ASSERT_TRUE(image.ok()) << image.error();
        auto saved = engine::SavePng(*image, (BuildFolder() / name).string());
        EXPECT_TRUE(saved.ok()) << saved.error();
    }

    static constexpr glm::ivec2 kSize{540, 960};
    static inline std::unique_ptr<engine::Window> window_;
    static inline std::unique_ptr<engine::Renderer> renderer_;
    static inline std::string skipReason_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::WorldStages> stages_;
    std::unique_ptr<engine::CanvasRenderStage> canvasStage_;
};

}  // namespace

TEST_F(ShopScreenshot, BothPagesTheRouletteAndAWonSkin) {
    GameManager& game = *GameManager::Instance();
    for (int skin : {1, 3, 4, 7, 10, 12}) game.AddSkin(skin);
    game.SetSelected(3);
    game.AddMoney(200);
    SkinUI& shop = OpenShop();
    engine_->RunFrames(60);
    Save("shop_page0.png");

    runner::shop::PaginationUI& strip = *shop.pagination.Get();
    strip.SetPage(1);
    engine::RectOf(strip.Object()).SetAnchoredPositionAxis(0, -strip.width);
    engine_->RunFrames(2);
    Save("shop_page1.png");

    strip.SetPage(0);
    engine::RectOf(strip.Object()).SetAnchoredPositionAxis(0, 0.0f);
    shop.OnEventBuySkin();
    engine_->RunFrames(20);
    Save("shop_roulette.png");
    engine_->RunFrames(120);
    EXPECT_FALSE(shop.IsRouletteRunning());
    Save("shop_won.png");
}
