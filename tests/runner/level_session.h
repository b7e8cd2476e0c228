/*
 * Stages a playable level: resets the global services, builds engine, world stages and UI input,
 * then registers and loads a "Game" scene and leaves it three frames in. Input goes from UiFinger
 * into UiInput, and results come back as bus events counted by the recorder. A caller may assign
 * `bot` after construction; RunUntil then lets it act before each frame. The services are shared
 * by the whole process and are reset at both ends of a session, so two sessions must not be alive
 * at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "engine/base/random.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/input/pointer_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world_stages.h"
#include "level/swipe_area.h"
#include "level/world.h"
#include "runner/player.h"
#include "runner/runner_objects.h"
#include "runner_fixture.h"
#include "tools/autoplay/autoplay_driver.h"
#include "tools/autoplay/autoplay_watcher.h"
#include "track/track_looks.h"
#include "track/track_templates.h"

namespace runner_test {

// The app's pointer path in small: samples go to the UI's input routing.
class UiFinger : public engine::PointerTarget {
public:
    // Keeps references and owns nothing, so the input and the engine must be alive whenever Send
    // or CentreOf is called.
    explicit UiFinger(engine::UiInput& input, engine::Engine& engine) : input_(input), engine_(engine) {}
    void Send(const engine::PointerInput& sample) override { input_.Feed(sample); }
    // Gives no value when the object is missing, is inactive itself or through a parent, or has no
    // RectTransform, so a caller can tell that there is nothing to press.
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
class LevelSession {
public:
    // A seed of 0 means the random generator is not seeded here. With no renderer, nothing is
    // drawn.
    explicit LevelSession(int level, engine::Renderer* renderer = nullptr, uint64_t seed = 0) {
        core::ResetServices();
        core::Services().crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
        engine = std::make_unique<engine::Engine>();
        if (seed != 0) engine::Random::Seed(seed);
        // Progress is fresh after the reset, so adding the level number selects that level. This
        // has to happen before the scene is loaded.
        if (level > 0) core::GameManager::Instance()->AddLevel(level);
        stages = engine::InstallWorldStages(*engine, renderer);
        stages->Render().SetViewportSize({540, 960});
        input = std::make_unique<engine::UiInput>(*engine);
        // The same size as the viewport, so pointer samples and the picture share one pixel space:
        // (270, 480) is the centre of both.
        input->SetScreenSize({540.0f, 960.0f});
        finger = std::make_unique<UiFinger>(*input, *engine);
        track::RegisterTrackTemplates(engine->Templates());
        runner::RegisterRunnerTemplates(engine->Templates());
        // The builder captures nothing, so it does not depend on the constructor's locals whenever
        // the scene is loaded.
        engine->Scenes().Register("Game", [](engine::Scene& scene) {
            auto& world = scene.CreateObject("World").AddComponent<level::World>();
            world.groundMaterial = track::GroundMaterial();
            world.obstacleMaterial = track::ObstacleMaterial();
            track::AddTrackObjects(scene);
            runner::AddRunnerObjects(scene);
            engine::Canvas& canvas = engine::CreateCanvas(scene, "GameCanvas");
            level::CreateSwipeArea(canvas.Object());
        });
        // The recorder lives in the keep-alive scene, outside "Game", and starts watching before
        // the load, so events raised during the level's first frames are counted too.
        recorder = &engine->Scenes().KeepAlive().CreateObject("recorder").AddComponent<BusRecorder>();
        recorder->Watch({core::EVENT_TYPE::START_GAME, core::EVENT_TYPE::ON_PLAYER_HIT,
                         core::EVENT_TYPE::DEAD, core::EVENT_TYPE::ON_ENTER_GOAL, core::EVENT_TYPE::END_GAME,
                         core::EVENT_TYPE::ON_PLAYER_PASS});
        engine->Scenes().Load("Game", engine::LoadMode::Immediate);
        engine->RunFrames(3);
    }
    // Bot, input and stages were built on the engine, so they go first. The services are reset
    // last, because components such as the recorder still unsubscribe from the event bus while the
    // engine is torn down.
    ~LevelSession() {
        bot.reset();
        input.reset();
        stages.reset();
        engine.reset();
        core::ResetServices();
    }

    // Runs frames, the bot (if any) first in each, until the event is seen or time is up.
    bool RunUntil(core::EVENT_TYPE type, double seconds) {
        // 60 s become 3000 frames. Counts run from the start of the session, so an event seen
        // before the call makes it return true after one frame.
        const int frames = static_cast<int>(seconds * 50.0);
        for (int i = 0; i < frames; ++i) {
            if (bot) bot->OnInput(*engine);
            engine->Frame();
            // The awaited event is tested before death, so waiting for DEAD itself returns true
            // even with stopOnDeath set.
            if (recorder->Count(type) > 0) return true;
            if (stopOnDeath && recorder->Count(core::EVENT_TYPE::DEAD) > 0) return false;
        }
        return false;
    }

    bool stopOnDeath = false;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::WorldStages> stages;
    std::unique_ptr<engine::UiInput> input;
    std::unique_ptr<UiFinger> finger;
    std::unique_ptr<tools::autoplay::AutoplayDriver> bot;
    // Owned by the engine's keep-alive scene; invalid once the engine is gone.
    BusRecorder* recorder = nullptr;
};

}  // namespace runner_test
