#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/popup/popup_manager.h"
#include "core/scene/core_scenes.h"
#include "core/scene/scene_control_manager.h"
#include "core/ui/ui_manager.h"
#include "core_fixture.h"
#include "engine/canvas/canvas_stage.h"
#include "engine/loop/sequence_scheduler.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/image_file.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/window/window.h"
#include "engine/world/world_demo_scene.h"
#include "engine/world/world_stages.h"

namespace {

constexpr glm::ivec2 kSize{540, 960};

// The core's popups and overlays drawn offscreen over the demo world, saved next to the test
// program for people to look at, with a few pixels checked.
class PopupLook : public CoreFixture {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings settings;
        settings.title = "velloway popup look";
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
        rasterizer_ = engine::TtfTextRasterizer::Create();
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
        rasterizer_.reset();
    }

    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no OpenGL ES context: " << skipReason_;
        world = engine::InstallWorldStages(*engine, renderer_.get());
        world->Render().SetViewportSize(kSize);
        canvas = engine::InstallCanvasStage(*engine, world->Render(),
                                            std::make_shared<engine::TextCache>(rasterizer_));
        core::RegisterCoreScenes(engine->Scenes());
        core::SetGameSceneContent([](engine::Scene& scene) { engine::BuildWorldDemoScene(scene); });
        engine->Scenes().Load(core::FIRST_SCENE, engine::LoadMode::Immediate);
        for (int frame = 0; frame < 100 && engine->Sequences().RunningCount() > 0; ++frame) engine->Frame();
        engine->RunFrames(5);
    }
    void TearDown() override {
        core::SetGameSceneContent({});
        canvas.reset();
        world.reset();
    }

    engine::Image Shoot(const std::string& name) {
        engine->RunFrames(20);
        auto image = renderer_->ReadFrame();
        EXPECT_TRUE(image.ok()) << image.error();
        if (!image.ok()) return {};
        const auto path = std::filesystem::path(VELLOWAY_BINARY).parent_path() / ("core_" + name + ".png");
        EXPECT_TRUE(engine::SavePng(*image, path.string()).ok());
        return std::move(*image);
    }

    static glm::vec4 At(const engine::Image& image, float x, float y) {
        return image.ColorAt(static_cast<int>(x * static_cast<float>(image.width)),
                             static_cast<int>(y * static_cast<float>(image.height)));
    }

    std::unique_ptr<engine::WorldStages> world;
    std::unique_ptr<engine::CanvasRenderStage> canvas;

    static inline std::unique_ptr<engine::Window> window_;
    static inline std::unique_ptr<engine::Renderer> renderer_;
    static inline std::shared_ptr<engine::TtfTextRasterizer> rasterizer_;
    static inline std::string skipReason_;
};

TEST_F(PopupLook, GenericBoxesAndRatingAreWhiteCardsOverADimmedBackdrop) {
    const engine::Image before = Shoot("game");
    const struct {
        PopupType type;
        const char* name;
    } boxes[] = {{PopupType::PopupCommonYesNo, "popup_yesno"},
                 {PopupType::PopupCommonInfo, "popup_info"},
                 {PopupType::PopupCommonAlarm, "popup_alarm"},
                 {PopupType::Rating, "popup_rating"}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        ASSERT_NE(PopupManager::Instance()->Open(box.type, true), nullptr);
        const engine::Image image = Shoot(box.name);
        const glm::vec4 card = At(image, 0.5f, 0.45f);
        EXPECT_GT(card.r + card.g + card.b, 2.8f) << "the card's middle is white";
        const glm::vec4 corner = At(image, 0.05f, 0.05f);
        const glm::vec4 open = At(before, 0.05f, 0.05f);
        EXPECT_LT(corner.r + corner.g + corner.b, open.r + open.g + open.b) << "the game behind is dimmed";
        PopupManager::Instance()->CloseAllPopup(false);
    }
}

TEST_F(PopupLook, WaitOverlayShowsItsBox) {
    UIManager::Instance()->ShowLoading();
    const engine::Image image = Shoot("modal_loading");
    const glm::vec4 box = At(image, 0.5f, 0.5f);
    EXPECT_GT(box.r + box.g + box.b, 2.8f);
    UIManager::Instance()->HideLoading();
}

}  // namespace
