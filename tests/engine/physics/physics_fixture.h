#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

namespace physics_test {

constexpr float DT = 0.02f;

// A world plus shorthands for the boxes the game makes: tiles, blocks, the runner's box.
class PhysicsFixture : public ::testing::Test {
protected:
    engine::VolumeId Box(glm::vec3 position, glm::vec3 size, bool trigger, std::uint64_t user,
                         engine::BodyId body = {}, int layer = 0) {
        engine::VolumeDesc desc;
        desc.position = position;
        desc.size = size;
        desc.trigger = trigger;
        desc.user = user;
        desc.body = body;
        desc.layer = layer;
        return world.CreateVolume(desc);
    }

    engine::BodyId Body(glm::vec3 position, engine::Constraints constraints = engine::Constraints::None,
                        bool kinematic = false, bool useGravity = true) {
        engine::BodyDesc desc;
        desc.position = position;
        desc.constraints = constraints;
        desc.kinematic = kinematic;
        desc.useGravity = useGravity;
        return world.CreateBody(desc);
    }

    // Moves a body and its one volume, as the scene binding does every step.
    void Move(engine::BodyId body, engine::VolumeId volume, glm::vec3 position,
              glm::vec3 scale = glm::vec3(1.0f), glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        world.SetTransform(body, position, rotation);
        world.SetTransform(volume, position, rotation, scale);
    }

    // The step's events as text, e.g. "Enter 1-2", so a failing expectation reads like a log.
    std::vector<std::string> StepEvents() {
        world.Step(DT);
        std::vector<std::string> out;
        for (const engine::TriggerEvent& e : world.TriggerEvents()) {
            const char* kind = e.kind == engine::TriggerEventKind::Enter  ? "Enter"
                               : e.kind == engine::TriggerEventKind::Stay ? "Stay"
                                                                          : "Exit";
            out.push_back(std::string(kind) + " " + std::to_string(e.userA) + "-" + std::to_string(e.userB));
        }
        return out;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(DT);
    }

    engine::PhysicsWorld world;
};

using Events = std::vector<std::string>;

}  // namespace physics_test
