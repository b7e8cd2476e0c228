#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/physics_body.h"
#include "engine/world/world_stages.h"

namespace worldtest {

// Writes down every trigger hook its object receives, with the name of the other side's object.
class TriggerLog : public engine::Component {
public:
    std::vector<std::string> calls;

    void OnTriggerEnter(engine::Component& other) override { Add("enter", other); }
    void OnTriggerStay(engine::Component& other) override { Add("stay", other); }
    void OnTriggerExit(engine::Component& other) override { Add("exit", other); }

    int Count(const std::string& kind) const {
        int count = 0;
        for (const std::string& call : calls) count += call.rfind(kind + ":", 0) == 0 ? 1 : 0;
        return count;
    }

private:
    void Add(const char* kind, engine::Component& other) {
        calls.push_back(std::string(kind) + ":" + other.Object().Name());
    }
};

// An engine stepping one physics step per frame, with the world stages and no renderer.
class WorldFixture : public ::testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<engine::WorldStages> stages = engine::InstallWorldStages(engine, nullptr);

    engine::SceneObject& Box(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                             bool trigger = false) {
        engine::SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        object.AddComponent<engine::BoxVolume>(size, glm::vec3(0.0f), trigger);
        return object;
    }

    // A box that moves only when the test moves it.
    engine::SceneObject& DrivenBody(const char* name, glm::vec3 position) {
        engine::SceneObject& object = Box(name, position);
        object.AddComponent<engine::PhysicsBody>().SetKinematic(true);
        return object;
    }

    void Steps(int count) {
        const uint64_t target = engine.PhysicsStepCount() + static_cast<uint64_t>(count);
        while (engine.PhysicsStepCount() < target) engine.Frame();
    }
};

}  // namespace worldtest
