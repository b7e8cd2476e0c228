/*
 * Gives runner tests a headless engine whose surroundings they control: tuning values go in
 * through a stubbed asset loader, while played clips and bus events come back in lists. The
 * services have to be filled before the engine and the runner are made, and are reset only after
 * the engine is gone. BusRecorder does not depend on the fixture and serves other test setups as
 * well.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "engine/audio/headless_sound_player.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "engine/world/world_stages.h"
#include "runner/character.h"
#include "runner/player.h"

namespace runner_test {

// Records the bus events it was told to watch: type, sender and payload, in order.
class BusRecorder : public engine::Component {
public:
    struct Entry {
        core::EVENT_TYPE type;
        // Stored as it was given: it may be null, and it does not keep the sender alive. Compare
        // it, but do not dereference it after the sender may have been destroyed.
        engine::Component* sender;
        core::EventPayload param;
    };

    // Can be called again to add further types. Events raised before the call are not recorded, so
    // watch first and raise afterwards.
    void Watch(std::initializer_list<core::EVENT_TYPE> types) {
        for (core::EVENT_TYPE type : types) {
            core::EventManager::SubscribeRaw(type, *this, &BusRecorder::Note);
            watched_.push_back(type);
        }
    }
    // Undoes what Watch did, so that the bus does not go on calling a destroyed component.
    void OnDestroyed() override {
        for (core::EVENT_TYPE type : watched_)
            core::EventManager::UnsubscribeRaw(type, *this, &BusRecorder::Note);
    }
    // Gives 0 for a type that was never watched, so a zero means something only after Watch was
    // called for it.
    int Count(core::EVENT_TYPE type) const {
        int count = 0;
        for (const Entry& entry : entries)
            if (entry.type == type) ++count;
        return count;
    }
    void Note(core::EVENT_TYPE type, engine::Component* sender, const core::EventPayload& param) {
        entries.push_back({type, sender, param});
    }

    std::vector<Entry> entries;

private:
    std::vector<core::EVENT_TYPE> watched_;
};

// Something to stand for a track trigger as an event's sender.
class StandIn : public engine::Component {};

// A headless engine with the world stages, a tuning table of round numbers, an empty save and a
// sound player whose clips are listed in `clips`.
class RunnerFixture : public ::testing::Test {
protected:
    static constexpr const char* TABLE = R"({"dataArray": [
        {"key": "defaultSpeed", "val": 0.2}, {"key": "maxSpeed", "val": 0.27},
        {"key": "accAmount", "val": 0.015}, {"key": "boostSpeed", "val": 0.35},
        {"key": "boostTime", "val": 3.0}]})";

    RunnerFixture() {
        core::ResetServices();
        core::Services().crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
        // Knows a single asset. Other names get an error, so the code under test sees those tables
        // as missing.
        core::Services().loadDataAsset = [](std::string_view name) -> engine::Result<std::string> {
            if (name == "CommonValueDB") return std::string(TABLE);
            return engine::Error{"no asset " + std::string(name)};
        };
        // The listener captures the fixture, and the services share ownership of the player, so
        // the destructor has to detach it.
        sound->SetPlayListener([this](std::string_view clip) { clips.emplace_back(clip); });
        core::Services().soundPlayer = sound;
        engine = std::make_unique<engine::Engine>();
        stages = engine::InstallWorldStages(*engine, nullptr);
        // The smallest character the runner can use: a body node and a beam colour, without
        // meshes.
        engine->Templates().Register("TestCharacter", [](engine::SceneObject& root) {
            auto& character = root.AddComponent<runner::Character>();
            character.body = root.CreateChild("body").GetHandle();
            character.projectionColor = {0.2f, 0.4f, 0.6f, 1.0f};
        });
        recorder = &engine->CreateObject("recorder").AddComponent<BusRecorder>();
    }
    // Detaches the listener before anything else, then drops the stages ahead of the engine they
    // were installed on. The services go last, as components still unsubscribe while the engine is
    // destroyed.
    ~RunnerFixture() override {
        sound->SetPlayListener({});
        stages.reset();
        engine.reset();
        core::ResetServices();
    }

    // A runner with the test character, as it is after its first frame.
    runner::Player& MakePlayer() {
        engine::SceneObject& object = engine->CreateObject("Player");
        auto& player = object.AddComponent<runner::Player>();
        player.characterList = {"TestCharacter"};
        player.projectionMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
        // The frame comes after the fields are filled, because the runner takes up its character
        // and material when it starts. The reference belongs to the engine and must not outlive
        // it.
        engine->Frame();
        return player;
    }

    // Makes a sender at a chosen place, for events whose handling depends on where they come from,
    // such as corners.
    engine::Component& MakeStandIn(glm::vec3 position) {
        engine::SceneObject& object = engine->CreateObject("stand-in");
        object.GetTransform().SetWorldPosition(position);
        return object.AddComponent<StandIn>();
    }

    void Steps(int count) { engine->RunFrames(count); }

    std::shared_ptr<engine::HeadlessSoundPlayer> sound = std::make_shared<engine::HeadlessSoundPlayer>();
    // Clip names in the order played. They pile up until a test clears them.
    std::vector<std::string> clips;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::WorldStages> stages;
    BusRecorder* recorder = nullptr;
};

}  // namespace runner_test
