#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/gl/gl_renderer.h"
#include "engine/window/image_file.h"
#include "engine/window/window.h"
#include "level_session.h"
#include "test_paths.h"

namespace {

using runner_test::LevelSession;

// Screenshots of a level at its moments (waiting, running, passing a wall, boosting, the goal
// orbit, a hit), saved as level_<moment>.png in the build folder for people to look at.
class LevelPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings settings;
        settings.width = 540;
        settings.height = 960;
        auto created = engine::Window::Create(settings);
        if (!created) return;
        window_ = std::move(*created);
        auto renderer = engine::CreateGlRenderer();
        if (renderer) renderer_ = std::move(*renderer);
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no OpenGL ES context";
    }

    // Frames between shots are only described, not drawn: one frame with the renderer takes the shot.
    static void Save(LevelSession& run, const std::string& moment) {
        run.stages->Render().SetRenderer(renderer_.get());
        run.engine->Frame();
        run.stages->Render().SetRenderer(nullptr);
        auto image = renderer_->ReadFrame();
        ASSERT_TRUE(image.ok()) << image.error();
        const auto path = std::filesystem::path(VELLOWAY_BINARY).parent_path() / ("level_" + moment + ".png");
        ASSERT_TRUE(engine::SavePng(*image, path.string()).ok());
    }

    // Runs until `type` has been seen `count` times, then `after` more frames.
    static bool RunTo(LevelSession& run, core::EVENT_TYPE type, int count, int after, double limit = 200.0) {
        for (int frame = 0; frame < static_cast<int>(limit * 50.0); ++frame) {
            if (run.recorder->Count(type) >= count) {
                for (int i = 0; i < after; ++i) {
                    if (run.bot) run.bot->OnInput(*run.engine);
                    run.engine->Frame();
                }
                return true;
            }
            if (run.bot) run.bot->OnInput(*run.engine);
            run.engine->Frame();
        }
        return false;
    }

    static inline std::unique_ptr<engine::Window> window_;
    static inline std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(LevelPreview, AClearedLevelWithABoost) {
    // Level 6 of the shipped tables has a booster on this seed.
    LevelSession run(6, nullptr, 3);
    run.recorder->Watch({core::EVENT_TYPE::ON_GET_BOOST});
    run.engine->RunFrames(20);
    Save(run, "waiting");
    tools::autoplay::AutoplayContext context{
        *run.engine, {}, *run.finger, [](glm::vec2 units) { return units * 0.5f; }};
    run.bot = std::make_unique<tools::autoplay::AutoplayDriver>(context);
    ASSERT_TRUE(RunTo(run, core::EVENT_TYPE::START_GAME, 1, 120));
    Save(run, "running");
    ASSERT_TRUE(RunTo(run, core::EVENT_TYPE::ON_PLAYER_PASS, 2, 2));
    Save(run, "passing");
    if (RunTo(run, core::EVENT_TYPE::ON_GET_BOOST, 1, 25)) Save(run, "boosting");
    ASSERT_TRUE(RunTo(run, core::EVENT_TYPE::ON_ENTER_GOAL, 1, 90));
    Save(run, "goal");
}

TEST_F(LevelPreview, AHit) {
    LevelSession run(0, nullptr, 3);
    run.engine->RunFrames(5);
    run.finger->Send({engine::PointerAction::Down, 1, {270.0f, 480.0f}});
    run.finger->Send({engine::PointerAction::Up, 1, {270.0f, 480.0f}});
    ASSERT_TRUE(RunTo(run, core::EVENT_TYPE::DEAD, 1, 40));
    Save(run, "dead");
}

}  // namespace
