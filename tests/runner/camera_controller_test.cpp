/*
 * Drives the camera controller through the runner fixture by raising game events and stepping the
 * engine, then reads the camera's transform and view. Most tests create a player first, which the
 * controller takes as its target; the field of view is checked as a plain function.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/world/camera_view.h"
#include "runner/camera_controller.h"
#include "runner_fixture.h"

namespace {

using runner_test::RunnerFixture;

class CameraTest : public RunnerFixture {
protected:
    CameraTest() {
        camera.AddComponent<engine::CameraView>();
        controller = &camera.AddComponent<runner::CameraController>();
        recorder->Watch({core::EVENT_TYPE::ON_LOCK});
    }

    // Initialised after the base fixture, which supplies the engine, and before the constructor
    // body that adds the components.
    engine::SceneObject& camera = engine->CreateObject("Main Camera");
    runner::CameraController* controller = nullptr;
};

TEST_F(CameraTest, FramesTheWaitingRunnerFromTheSide) {
    runner::Player& player = MakePlayer();
    EXPECT_EQ(controller->trackTarget.Get(), &player.Object());
    const glm::vec3 eye = camera.GetTransform().WorldPosition();
    EXPECT_NEAR(glm::length(eye - glm::vec3(7.5f, 4.78f, -7.0f)), 0.0f, 1e-5f);
    // Both directions have unit length, so a dot product of 1 means the camera looks straight at a
    // point 1.58 above the origin.
    const glm::vec3 toTarget = glm::normalize(glm::vec3(0.0f, 1.58f, 0.0f) - eye);
    EXPECT_NEAR(glm::dot(camera.GetTransform().Forward(), toTarget), 1.0f, 1e-5f);
}

TEST_F(CameraTest, ChasesOnceTheGlideIsWithinReach) {
    runner::Player& player = MakePlayer();
    core::EventManager::Raise<core::EVENT_TYPE::START_GAME>();
    int steps = 0;
    float distanceAtLock = 0.0f;
    while (recorder->Count(core::EVENT_TYPE::ON_LOCK) == 0 && steps < 200) {
        const glm::vec3 goal =
            player.GetTransform().WorldPosition() + runner::CameraController::trackFocusVector;
        // Measured before the step, so after the loop it holds the distance from which the locking
        // step began. The limit of 200 steps ends the loop if the lock never comes.
        distanceAtLock = glm::length(camera.GetTransform().WorldPosition() - goal);
        Steps(1);
        ++steps;
    }
    ASSERT_EQ(recorder->Count(core::EVENT_TYPE::ON_LOCK), 1);
    EXPECT_LT(distanceAtLock, 0.6f);
    EXPECT_GT(steps, 10) << "the glide takes its time";
    EXPECT_EQ(camera.GetTransform().Parent(), &player.GetTransform()) << "the chase rides with the runner";
}

TEST_F(CameraTest, FieldOfViewWidensWithSpeedAboveTheTableSpeed) {
    // With a table speed of 0.2, each 0.01 above it adds one degree: 0.25 gives 65 + 5 = 70. The
    // gain stops at 15, so 0.35 and 0.4 both give 80.
    const struct {
        float speed;
        float fieldOfView;
    } cases[] = {{0.0f, 65.0f}, {0.2f, 65.0f}, {0.25f, 70.0f}, {0.35f, 80.0f}, {0.4f, 80.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(runner::CameraController::ChaseFieldOfView(0.2f, c.speed), c.fieldOfView, 1e-4f)
            << c.speed;
}

TEST_F(CameraTest, BlurStaysOnUntilTheLastBoostEnds) {
    MakePlayer();
    auto* view = camera.GetComponent<engine::CameraView>();
    EXPECT_FALSE(view->filters.radialBlur);
    core::EventManager::Raise<core::EVENT_TYPE::ON_GET_BOOST>();
    // No step is taken between raising and checking, so the controller has to react within the
    // Raise call itself.
    EXPECT_TRUE(view->filters.radialBlur);
    core::EventManager::Raise<core::EVENT_TYPE::ON_END_BOOST>();
    EXPECT_FALSE(view->filters.radialBlur);
    core::EventManager::Raise<core::EVENT_TYPE::REVIVE>();
    EXPECT_TRUE(view->filters.radialBlur);
    core::EventManager::Raise<core::EVENT_TYPE::ON_ENTER_GOAL>();
    EXPECT_FALSE(view->filters.radialBlur);
}

}  // namespace
