/*
 * Gives track tests a running engine without a window and a record of the events the track raises.
 * A test sets jewelProp, calls Build, then Lay; Lay raises BUILD_STAGE, the stage builder answers
 * with GENERATE_GROUNDS, and the ground generator lays the tiles and raises START_PROGRESS_UI.
 * This happens inside the Lay call, so results can be checked straight after it. The scene owns
 * the log, builder and generator; the fixture keeps plain pointers, null until Build.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/platform/core_services.h"
#include "engine/base/random.h"
#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/box_volume.h"
#include "engine/world/physics_body.h"
#include "engine/world/world_stages.h"
#include "track/ground_generator.h"
#include "track/stage_builder.h"
#include "track/track_events.h"
#include "track/track_templates.h"
#include "track_test_tables.h"

namespace track::testing_scene {

// One bus event as a listener saw it.
struct SeenEvent {
    core::EVENT_TYPE type;
    // A plain pointer: follow it only while the component still exists. It is null for events
    // raised without a sender.
    engine::Component* sender;
    core::EventPayload payload;
};

// Hears every event the track raises.
class EventLog : public engine::Component {
public:
    // BUILD_STAGE is not in the list. An event left out never reaches seen, so a check that it was
    // not raised would pass without meaning anything.
    static constexpr core::EVENT_TYPE HEARD[] = {
        core::EVENT_TYPE::GENERATE_GROUNDS, core::EVENT_TYPE::START_PROGRESS_UI,
        core::EVENT_TYPE::ON_ENTER_CORNER,  core::EVENT_TYPE::ON_ENTER_GOAL,
        core::EVENT_TYPE::ON_PLAYER_HIT,    core::EVENT_TYPE::ON_PLAYER_PASS,
        core::EVENT_TYPE::ON_GET_MONEY,     core::EVENT_TYPE::ON_GET_BOOST};

    void OnCreated() override {
        for (core::EVENT_TYPE type : HEARD) core::EventManager::SubscribeRaw(type, *this, &EventLog::OnEvent);
    }
    void OnDestroyed() override {
        for (core::EVENT_TYPE type : HEARD)
            core::EventManager::UnsubscribeRaw(type, *this, &EventLog::OnEvent);
    }
    void OnEvent(core::EVENT_TYPE type, engine::Component* sender, const core::EventPayload& param) {
        seen.push_back({type, sender, param});
    }

    // Returns copies in the order of arrival, so a result stays as it was while later frames add
    // to seen.
    std::vector<SeenEvent> Of(core::EVENT_TYPE type) const {
        std::vector<SeenEvent> result;
        for (const SeenEvent& event : seen)
            if (event.type == type) result.push_back(event);
        return result;
    }

    std::vector<SeenEvent> seen;
};

// A headless engine with the world's physics, the track's templates, a stage builder and a ground
// generator laying from tables the test chooses, and the common values it chooses.
class TrackScene : public ::testing::Test {
protected:
    TrackScene() {
        core::ResetServices();
        core::Services().crk = "track test key";
        auto shipped = core::Services().loadDataAsset;
        // The loader reads jewelProp when the asset is asked for, not here, which lets a test set
        // it after construction. Other assets still come from the shipped loader.
        core::Services().loadDataAsset = [this,
                                          shipped](std::string_view name) -> engine::Result<std::string> {
            if (name == "CommonValueDB") return CommonValues();
            return shipped(name);
        };
        engine = std::make_unique<engine::Engine>();
        world = engine::InstallWorldStages(*engine, nullptr);
        RegisterTrackTemplates(engine->Templates());
        engine::Random::Seed(7);
    }
    ~TrackScene() override {
        // Members would be destroyed only after this body, so both are reset by hand while the
        // services are still set up: first the stages, which were installed on the engine, then
        // the engine. ResetServices comes last and also drops the loader that holds this fixture's
        // address.
        world.reset();
        engine.reset();
        core::ResetServices();
    }

    std::string CommonValues() const {
        return R"({"dataArray": [{"key": "jewelProp", "val": )" + std::to_string(jewelProp) +
               R"(}, {"key": "groundInsertProp", "val": 0}]})";
    }

    // Makes the scene objects; call after choosing jewelProp and the tables.
    void Build(std::vector<ObstacleSheetData> patterns,
               ObstacleMapSheet maps = testing_tables::TwelveMaps()) {
        ObstacleTableData tables;
        tables.obstacleMapDB = std::move(maps);
        // The decoded maps must keep the order of the rows, since a wall is picked by map number
        // and number 1 is row 0.
        for (const auto& row : tables.obstacleMapDB.dataArray)
            tables.obstacleMaps.emplace_back(row.width, row.height, row.data);
        tables.obstacleDB = testing_tables::Patterns(std::move(patterns));
        auto& scene = engine->Scenes().KeepAlive();
        log = &scene.CreateObject("EventLog").AddComponent<EventLog>();
        builder = &scene.CreateObject("StageBuilder").AddComponent<StageBuilder>();
        generator = &scene.CreateObject("GroundGenerator").AddComponent<GroundGenerator>();
        generator->SetTables(std::make_shared<const ObstacleTableData>(std::move(tables)));
    }

    void Lay(const Stage& stage, int32_t level = 0) {
        core::EventManager::Raise<core::EVENT_TYPE::BUILD_STAGE>(nullptr, StageRequest{level, stage});
    }

    engine::SceneObject& Tile(size_t index) const { return generator->groundList.at(index).Get()->Object(); }

    // The runner's character as the track meets it: tagged "Player", a unit box standing on its
    // origin, scaled by the runner's shape, on a body without gravity.
    engine::SceneObject& MakeRunner(glm::vec3 position, glm::vec3 shape = {1.1f, 1.1f, 0.44f},
                                    const char* tag = "Player") {
        engine::SceneObject& runner = engine->Scenes().KeepAlive().CreateObject("Runner");
        runner.SetTag(tag);
        runner.GetTransform().SetWorldPosition(position);
        runner.GetTransform().SetLocalScale(shape);
        // The unit box is raised by half its height, which puts the origin at the feet. Scaled by
        // 1.1 and standing at 0.48, it reaches up to 1.58.
        runner.AddComponent<engine::BoxVolume>(glm::vec3(1.0f), glm::vec3(0.0f, 0.5f, 0.0f), true);
        runner.AddComponent<engine::PhysicsBody>().SetUseGravity(false);
        return runner;
    }

    float jewelProp = 0.0f;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::WorldStages> world;
    EventLog* log = nullptr;
    StageBuilder* builder = nullptr;
    GroundGenerator* generator = nullptr;
};

// The runner's feet stand at this height on every tile.
inline constexpr float RUNNER_FEET = 0.48f;

}  // namespace track::testing_scene
