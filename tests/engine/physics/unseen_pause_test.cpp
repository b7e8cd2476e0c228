#include <vector>

#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::BodyId;
using engine::Viewpoint;

constexpr float BLOCK = 0.5f;
constexpr float REACH = 100.0f;

// Knocked blocks flying free (no gravity, so a moving block keeps its speed) and a camera at the
// origin looking along +z.
class UnseenPause : public PhysicsFixture {
protected:
    BodyId Flying(glm::vec3 position, glm::vec3 velocity, bool pauseUnseen = true) {
        engine::BodyDesc desc;
        desc.position = position;
        desc.useGravity = false;
        desc.velocity = velocity;
        desc.pauseUnseen = pauseUnseen;
        const BodyId body = world.CreateBody(desc);
        Box(position, glm::vec3(BLOCK), false, 0, body);
        return body;
    }

    void Look(glm::vec3 forward) {
        const Viewpoint view{glm::vec3(0.0f), forward, REACH};
        world.SetViewpoints(std::vector<Viewpoint>{view});
    }

    glm::vec3 At(BodyId body) const { return world.GetPose(body)->position; }
};

TEST_F(UnseenPause, ABlockOutOfSightStopsAndGoesOnWithItsVelocityOnceSeen) {
    const glm::vec3 velocity(1.0f, 0.5f, -2.0f);
    const BodyId behind = Flying(glm::vec3(0.0f, 0.0f, -20.0f), velocity);
    const BodyId far = Flying(glm::vec3(0.0f, 0.0f, REACH + 10.0f), velocity);
    const BodyId ahead = Flying(glm::vec3(0.0f, 0.0f, 20.0f), velocity);
    const BodyId unflagged = Flying(glm::vec3(5.0f, 0.0f, -20.0f), velocity, false);
    Look(glm::vec3(0.0f, 0.0f, 1.0f));
    Steps(2);
    const glm::vec3 stoppedAt = At(behind);
    const glm::vec3 farAt = At(far);
    const glm::vec3 aheadAt = At(ahead);
    Steps(10);
    EXPECT_TRUE(world.IsPaused(behind));
    EXPECT_TRUE(world.IsPaused(far));
    EXPECT_EQ(At(behind), stoppedAt);
    EXPECT_EQ(At(far), farAt);
    EXPECT_FALSE(world.IsPaused(ahead));
    EXPECT_FALSE(world.IsPaused(unflagged));
    EXPECT_NEAR(At(ahead).z, aheadAt.z + velocity.z * DT * 10.0f, 1e-3f);

    Look(glm::vec3(0.0f, 0.0f, -1.0f));
    Steps(1);
    EXPECT_FALSE(world.IsPaused(behind));
    EXPECT_TRUE(world.IsPaused(ahead));
    const glm::vec3 v = world.GetVelocity(behind);
    EXPECT_NEAR(v.x, velocity.x, 1e-4f);
    EXPECT_NEAR(v.y, velocity.y, 1e-4f);
    EXPECT_NEAR(v.z, velocity.z, 1e-4f);
    EXPECT_NEAR(At(behind).z, stoppedAt.z + velocity.z * DT, 1e-3f);
}

TEST_F(UnseenPause, NothingPausesWithoutAViewpointNorWhileTouchingABlockInSight) {
    // Two blocks touching across the camera's plane: one in sight, one a little behind it.
    const BodyId seen = Flying(glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.1f, 0.0f, 0.0f));
    const BodyId touching = Flying(glm::vec3(0.0f, 0.0f, -1.0f - BLOCK), glm::vec3(0.1f, 0.0f, 0.0f));
    const BodyId alone = Flying(glm::vec3(10.0f, 0.0f, -30.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    Steps(5);
    EXPECT_FALSE(world.IsPaused(alone));
    EXPECT_FALSE(world.IsSleeping(alone));

    // A viewpoint whose plane passes between the two: `touching` is out of sight on its own.
    world.SetViewpoints(
        std::vector<Viewpoint>{{glm::vec3(0.0f, 0.0f, 1.05f), glm::vec3(0.0f, 0.0f, 1.0f), REACH}});
    Steps(5);
    EXPECT_TRUE(world.IsPaused(alone));
    EXPECT_FALSE(world.IsSleeping(seen));
    EXPECT_FALSE(world.IsSleeping(touching));
    EXPECT_FALSE(world.IsPaused(touching));
}

TEST_F(UnseenPause, APausedBlockPutToSleepOrLandedOnStaysAsAnySleepingBlock) {
    const BodyId slept = Flying(glm::vec3(0.0f, 0.0f, -20.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const BodyId struck = Flying(glm::vec3(5.0f, 0.0f, -20.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    Look(glm::vec3(0.0f, 0.0f, 1.0f));
    Steps(3);
    ASSERT_TRUE(world.IsPaused(slept));
    ASSERT_TRUE(world.IsPaused(struck));
    world.Sleep(slept);
    // Woken by the caller (as by a block landing on it), it goes on from rest, and pauses again
    // at rest while out of sight.
    world.WakeUp(struck);
    Steps(1);
    EXPECT_EQ(world.GetVelocity(struck), glm::vec3(0.0f));
    Look(glm::vec3(0.0f, 0.0f, -1.0f));
    Steps(3);
    EXPECT_FALSE(world.IsPaused(struck));
    EXPECT_EQ(world.GetVelocity(struck), glm::vec3(0.0f));
    EXPECT_TRUE(world.IsSleeping(slept));
    EXPECT_FALSE(world.IsPaused(slept));
}

}  // namespace
}  // namespace physics_test
