#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/pointer_target.h"
#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_object.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world_stages.h"
#include "level/world.h"
#include "runner/autoplay/autoplay_driver.h"
#include "runner/autoplay/autoplay_watcher.h"
#include "runner/player.h"
#include "runner/runner_objects.h"
#include "runner_fixture.h"
#include "track/track_templates.h"

namespace {

using runner_test::BusRecorder;

// The app's pointer path in small: samples go to the UI's input routing.
class UiFinger : public app::PointerTarget {
public:
    explicit UiFinger(engine::UiInput& input, engine::Engine& engine) : input_(input), engine_(engine) {}
    void Send(const app::PointerSample& sample) override {
        engine::PointerInput input;
        input.action = static_cast<engine::PointerAction>(static_cast<int>(sample.action));
        input.pointerId = sample.pointerId;
        input.position = sample.position;
        input_.Feed(input);
    }
    std::optional<glm::vec2> CentreOf(std::string_view name) const override {
        engine::SceneObject* object = engine_.Scenes().FindObject(name);
        if (object == nullptr || !object->ActiveInHierarchy()) return std::nullopt;
        auto* rect = object->GetComponent<engine::RectTransform>();
        return rect != nullptr ? std::optional<glm::vec2>(rect->ScreenCenter()) : std::nullopt;
    }

private:
    engine::UiInput& input_;
    engine::Engine& engine_;
};

// A game scene with the track, the runner, the level director and a swipe area, on the shipped
// tables, played headless at 50 frames a second.
class LevelRun : public ::testing::Test {
public:
    LevelRun() : LevelRun(0) {}
    explicit LevelRun(int level) {
        core::ResetServices();
        core::Services().crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
        engine = std::make_unique<engine::Engine>();
        if (level > 0) GameManager::Instance()->AddLevel(level);
        stages = engine::InstallWorldStages(*engine, nullptr);
        input = std::make_unique<engine::UiInput>(*engine);
        input->SetScreenSize({540.0f, 960.0f});
        finger = std::make_unique<UiFinger>(*input, *engine);
        track::RegisterTrackTemplates(engine->Templates());
        runner::RegisterRunnerTemplates(engine->Templates());
        engine->Scenes().Register("Game", [](engine::Scene& scene) {
            scene.CreateObject("World").AddComponent<level::World>();
            track::AddTrackObjects(scene);
            runner::AddRunnerObjects(scene);
            engine::Canvas& canvas = engine::CreateCanvas(scene, "GameCanvas");
            runner::CreateSwipeArea(canvas.Object());
        });
        recorder = &engine->Scenes().KeepAlive().CreateObject("recorder").AddComponent<BusRecorder>();
        recorder->Watch({EVENT_TYPE::START_GAME, EVENT_TYPE::ON_PLAYER_HIT, EVENT_TYPE::DEAD,
                         EVENT_TYPE::ON_ENTER_GOAL, EVENT_TYPE::END_GAME, EVENT_TYPE::ON_PLAYER_PASS});
        engine->Scenes().Load("Game", engine::LoadMode::Immediate);
        engine->RunFrames(3);
    }
    ~LevelRun() override {
        bot.reset();
        input.reset();
        stages.reset();
        engine.reset();
        core::ResetServices();
    }

    // Runs frames, the bot (if any) first in each, until the event is seen or time is up.
    bool RunUntil(EVENT_TYPE type, double seconds) {
        const int frames = static_cast<int>(seconds * 50.0);
        for (int i = 0; i < frames; ++i) {
            if (bot) bot->OnInput(*engine);
            engine->Frame();
            if (recorder->Count(type) > 0) return true;
            if (stopOnDeath && recorder->Count(EVENT_TYPE::DEAD) > 0) return false;
        }
        return false;
    }

    bool stopOnDeath = false;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::WorldStages> stages;
    std::unique_ptr<engine::UiInput> input;
    std::unique_ptr<UiFinger> finger;
    std::unique_ptr<runner::autoplay::AutoplayDriver> bot;
    BusRecorder* recorder = nullptr;
};

TEST_F(LevelRun, ATapWithoutDragsRunsIntoTheFirstWall) {
    finger->Send({app::PointerAction::Down, 1, {270.0f, 480.0f}});
    finger->Send({app::PointerAction::Up, 1, {270.0f, 480.0f}});
    EXPECT_EQ(recorder->Count(EVENT_TYPE::START_GAME), 1);
    ASSERT_TRUE(RunUntil(EVENT_TYPE::DEAD, 60.0));
    EXPECT_GE(recorder->Count(EVENT_TYPE::ON_PLAYER_HIT), 1);
    EXPECT_EQ(recorder->Count(EVENT_TYPE::ON_ENTER_GOAL), 0);
}

TEST_F(LevelRun, TheBotClearsTheFirstLevelThroughTheSwipeArea) {
    app::AutoplayContext context{*engine, {}, *finger, [](glm::vec2 units) { return units * 0.5f; }};
    bot = std::make_unique<runner::autoplay::AutoplayDriver>(context);
    ASSERT_TRUE(RunUntil(EVENT_TYPE::END_GAME, 120.0))
        << "passes: " << recorder->Count(EVENT_TYPE::ON_PLAYER_PASS);
    EXPECT_EQ(recorder->Count(EVENT_TYPE::DEAD), 0);
    EXPECT_GE(recorder->Count(EVENT_TYPE::ON_PLAYER_PASS), 1);
    EXPECT_EQ(GameManager::Instance()->GetLevel(), 1);
    EXPECT_EQ(bot->Watcher()->cleared, 1);
}

// The first twenty levels, each from a fresh scene: the content is fair and the bot plays it.
TEST(LevelRuns, TheBotClearsAtLeastEighteenOfTheFirstTwentyLevels) {
    struct Session : LevelRun {
        explicit Session(int level) : LevelRun(level) {}
        void TestBody() override {}
    };
    int cleared = 0;
    std::string failures;
    for (int level = 0; level < 20; ++level) {
        Session session(level);
        app::AutoplayContext context{
            *session.engine, {}, *session.finger, [](glm::vec2 units) { return units * 0.5f; }};
        session.bot = std::make_unique<runner::autoplay::AutoplayDriver>(context);
        session.stopOnDeath = true;
        const bool done = session.RunUntil(EVENT_TYPE::END_GAME, 240.0);
        if (done && session.recorder->Count(EVENT_TYPE::DEAD) == 0) {
            ++cleared;
        } else {
            failures += " " + std::to_string(level);
        }
    }
    EXPECT_GE(cleared, 18) << "failed levels:" << failures;
    std::cout << "cleared " << cleared << " of 20; failed:" << failures << "\n";
}

}  // namespace
