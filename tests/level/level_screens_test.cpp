/*
 * Plays the real game scene on an offscreen renderer and saves pictures of the HUD and of both
 * result popups. SetUp opens the screen, installs the world, canvas and input stages on one
 * engine, registers the templates and builds the popup layer; a test then loads the scene, taps to
 * start and runs frames up to the moment worth a picture. The assertions cover only that the
 * result popup is open and of the expected type, while the look is left to whoever opens the
 * images. Without a usable screen the tests are skipped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "core/popup/popup_manager.h"
#include "core/popup/popup_templates.h"
#include "engine/base/random.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_stage.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/world/world_stages.h"
#include "level/game_over_ui.h"
#include "level/level_content.h"
#include "level/level_services.h"
#include "runner/runner_objects.h"
#include "support/offscreen_screen.h"
#include "track/track_templates.h"

namespace {

constexpr glm::ivec2 kScreen{720, 1280};

// The whole game scene (track, runner, level and HUD) and a popup layer, drawn offscreen; each
// screenshot goes to the build folder for people to look at.
class LevelScreens : public ::testing::Test {
protected:
    void SetUp() override {
        screen = test_support::OffscreenScreen::Open({.width = kScreen.x, .height = kScreen.y});
        // The skip leaves SetUp at once, but TearDown still runs, with the engine, stage and input
        // pointers all null.
        if (!screen) GTEST_SKIP() << screen.missing;

        core::ResetServices();
        core::Services().crk = "level screens key";
        level::ResetServices();
        // A fixed seed, set before the scene is built, keeps the engine's random draws the same
        // from run to run, so pictures can be compared.
        engine::Random::Seed(3);
        game = std::make_unique<engine::Engine>();
        stages = engine::InstallWorldStages(*game, screen.renderer.get());
        stages->Render().SetViewportSize(kScreen);
        canvasStage = engine::InstallCanvasStage(
            *game, stages->Render(),
            std::make_shared<engine::TextCache>(engine::TtfTextRasterizer::Create()));
        input = std::make_unique<engine::UiInput>(*game);
        // The same size as the viewport, so that a tap given in picture pixels lands on what the
        // picture shows there.
        input->SetScreenSize(kScreen);

        track::RegisterTrackTemplates(game->Templates());
        runner::RegisterRunnerTemplates(game->Templates());
        level::RegisterLevelTemplates(game->Templates());
        core::RegisterPopupTemplates(game->Templates());
        BuildPopupLayer();
        // This only stores the recipe; the objects are made when LoadGame loads the scene, by
        // which time the templates and popup layer are in place.
        game->Scenes().Register("Game", [](engine::Scene& scene) {
            track::AddTrackObjects(scene);
            runner::AddRunnerObjects(scene);
            level::AddLevelObjects(scene);
        });
    }

    void TearDown() override {
        // Users go before what they use: the canvas stage was built on the world stages' renderer,
        // the stages on the engine, and all drawing on the screen, which closes last.
        canvasStage.reset();
        input.reset();
        stages.reset();
        game.reset();
        screen.Close();
        level::ResetServices();
        core::ResetServices();
    }

    // The popup canvas above the game's, with its dimming, blurring blocker.
    void BuildPopupLayer() {
        engine::Scene& keep = game->Scenes().KeepAlive();
        engine::Canvas& canvas = engine::CreateCanvas(keep, "PopupCanvas", 10);
        engine::SceneObject& layer = engine::CreateStretchedUiObject(canvas.Object(), "PopupLayer");
        engine::SceneObject& blocker = engine::CreateStretchedUiObject(layer, "BackBlocker");
        auto& dim = blocker.AddComponent<engine::UiImage>();
        dim.color = {0.12f, 0.06f, 0.22f, 0.55f};
        dim.showsBackdrop = true;
        auto& trigger = blocker.AddComponent<core::BackBlocker>();
        engine::SceneObject& holder = keep.CreateObject("PopupManager");
        // The manager is added to an inactive object and switched on after its links are filled
        // in, so it does not come to life with an empty popup list or parent.
        holder.SetActive(false);
        auto& popups = holder.AddComponent<core::PopupManager>();
        popups.PrefabPopupList = core::POPUP_LIST_TEMPLATE;
        popups.ParentPopupGroup = layer.GetHandle();
        popups.ObjBackBlocking = blocker.GetHandle();
        popups.EventTriggerBackBlocking = engine::Handle<core::BackBlocker>(trigger);
        holder.SetActive(true);
    }

    void LoadGame() {
        game->Scenes().Load("Game", engine::LoadMode::Immediate);
        game->RunFrames(3);
    }

    void Tap(glm::vec2 pixels) {
        input->PointerDown(0, pixels);
        // The frame between down and up lets the game see a held pointer. The release gets no
        // frame of its own here; the caller's next frames follow it.
        game->Frame();
        input->PointerUp(0, pixels);
    }

    // Game time runs at 50 frames a second. Adding a half rounds to the nearest frame: 0.35 s is
    // 17.5 frames and becomes 18.
    void Seconds(float seconds) { game->RunFrames(static_cast<int>(seconds * 50.0f + 0.5f)); }

    void Shot(const std::string& name) { test_support::SaveFrame(*screen.renderer, name); }

    test_support::OffscreenScreen screen;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::WorldStages> stages;
    std::unique_ptr<engine::CanvasRenderStage> canvasStage;
    std::unique_ptr<engine::UiInput> input;
};

TEST_F(LevelScreens, HudAndFailedResult) {
    LoadGame();
    Shot("level_hud_start.png");
    Tap({360.0f, 900.0f});
    Seconds(1.2f);
    core::EventManager::Raise<core::EVENT_TYPE::CREATE_POP_TEXT>();
    Seconds(0.35f);
    Shot("level_hud_running.png");

    // No drag: the runner meets the first wall by itself, and the result opens 1.5 s later.
    for (int frame = 0;
         frame < 50 * 60 && !core::PopupManager::Instance()->IsOpendPopupObject(core::PopupType::GameOver);
         ++frame) {
        game->Frame();
    }
    // The loop gives up after 3000 frames, a minute of game time, so a popup that never opens
    // fails here instead of hanging the test.
    ASSERT_TRUE(core::PopupManager::Instance()->IsOpendPopupObject(core::PopupType::GameOver));
    Seconds(5.2f);
    Shot("level_result_failed.png");
}

TEST_F(LevelScreens, ClearedResultWithJewelBurst) {
    LoadGame();
    Tap({360.0f, 900.0f});
    Seconds(0.5f);
    for (int i = 0; i < 7; ++i) core::EventManager::Raise<core::EVENT_TYPE::ON_GET_MONEY>();
    core::EventManager::Raise<core::EVENT_TYPE::ON_ENTER_GOAL>();
    // The popup opens 2.5 s after the goal. Another 1.06 s stops just short of the 1.1 s a jewel
    // needs to land, so the burst is still in the air in the picture.
    Seconds(2.5f + 1.06f);
    ASSERT_TRUE(core::PopupManager::Instance()->IsOpendPopupObject(core::PopupType::GameOver));
    Shot("level_result_cleared.png");

    // A bonus video watched to the end: the bursts and twenty more jewels.
    level::Services().showRewardAVIAd = [](level::LevelServices::CloseHandler handler) { handler(true); };
    // Lets the first burst finish, so that the next picture shows the bonus jewels alone.
    Seconds(1.0f);
    auto* result = dynamic_cast<level::GameOverUI*>(core::PopupManager::Instance()->CurrentPopup.Get());
    ASSERT_NE(result, nullptr);
    result->OnEventReward();
    Seconds(0.3f);
    Shot("level_result_bonus.png");
}

}  // namespace
