#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::BodyId;
using engine::Constraints;
using engine::LayerBit;
using engine::RayTriggers;

const glm::vec3 FORWARD(0.0f, 0.0f, 1.0f);
constexpr std::uint32_t BEAM = LayerBit(9);

// A line of boxes ahead of the runner along +z: a jewel trigger, a tile edge on layer 0, wall blocks on 9.
class Beam : public PhysicsFixture {
protected:
    void SetUp() override {
        Box(glm::vec3(0.0f, 0.0f, 2.0f), glm::vec3(1.0f), true, 1, {}, 9);   // trigger, face at z = 1.5
        Box(glm::vec3(0.0f, 0.0f, 4.0f), glm::vec3(1.0f), false, 2, {}, 0);  // face at z = 3.5
        block = Body(glm::vec3(0.0f, 0.0f, 6.0f), Constraints::FreezeAll);
        Box(glm::vec3(0.0f, 0.0f, 6.0f), glm::vec3(0.32f), false, 3, block, 9);  // face at z = 5.84
    }

    BodyId block;
};

TEST_F(Beam, LayerMaskAndTriggerFlagChooseTheHit) {
    struct RayCase {
        const char* name;
        std::uint32_t mask;
        RayTriggers triggers;
        std::uint64_t user;
        float distance;
    };
    const RayCase cases[] = {
        {"everything", engine::ALL_LAYERS, RayTriggers::Hit, 1, 1.5f},
        {"solids only", engine::ALL_LAYERS, RayTriggers::Ignore, 2, 3.5f},
        {"layer 9 passes the nearer tile", BEAM, RayTriggers::Ignore, 3, 5.84f},
        {"layer 9 with triggers", BEAM, RayTriggers::Hit, 1, 1.5f},
        {"layer 0 only", LayerBit(0), RayTriggers::Hit, 2, 3.5f},
    };
    for (const RayCase& c : cases) {
        const auto hit = world.RayCast(glm::vec3(0.0f), FORWARD, 50.0f, c.mask, c.triggers);
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(hit->user, c.user) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f) << c.name;
    }
    EXPECT_FALSE(world.RayCast(glm::vec3(0.0f), FORWARD, 50.0f, LayerBit(4)).has_value());
}

TEST_F(Beam, DistanceLimitStartInsideAndMovedBlocks) {
    EXPECT_FALSE(world.RayCast(glm::vec3(0.0f), FORWARD, 5.0f, BEAM, RayTriggers::Ignore).has_value());
    EXPECT_FALSE(world.RayCast(glm::vec3(0.0f), glm::vec3(0.0f), 50.0f, BEAM).has_value());
    // Starting inside the trigger, the ray sees the block beyond it and not the trigger.
    EXPECT_EQ(world.RayCast(glm::vec3(0.0f, 0.0f, 2.0f), FORWARD, 50.0f, BEAM)->user, 3u);
    // A direction need not be unit length.
    EXPECT_NEAR(world.RayCast(glm::vec3(0.0f), FORWARD * 4.0f, 50.0f, BEAM, RayTriggers::Ignore)->distance,
                5.84f, 1e-3f);

    // The caller moves a frozen block; the next cast sees it where it was put.
    world.SetTransform(block, glm::vec3(0.0f, 0.0f, 8.0f), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(world.RayCast(glm::vec3(0.0f), FORWARD, 50.0f, BEAM, RayTriggers::Ignore)->distance, 7.84f,
                1e-3f);
}

TEST_F(PhysicsFixture, EachVolumeOfABodyKeepsItsOwnLayer) {
    const BodyId body = Body(glm::vec3(0.0f, 0.0f, 5.0f), Constraints::FreezeAll);
    Box(glm::vec3(0.0f, 0.0f, 4.0f), glm::vec3(1.0f), false, 1, body, 3);  // nearer, layer 3
    Box(glm::vec3(0.0f, 0.0f, 6.0f), glm::vec3(1.0f), false, 2, body, 9);  // farther, layer 9
    EXPECT_EQ(world.RayCast(glm::vec3(0.0f), FORWARD, 50.0f, engine::ALL_LAYERS)->user, 1u);
    const auto hit = world.RayCast(glm::vec3(0.0f), FORWARD, 50.0f, BEAM);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->user, 2u);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
}

// Beams at a block turned about the beam's own axis, from near and far and across its face: the hit
// is the face itself, whichever way the cast takes the block.
TEST_F(PhysicsFixture, BeamsMeetATurnedBlockOnItsFace) {
    const glm::quat turn = glm::angleAxis(0.5f, FORWARD);
    const BodyId block = Body(glm::vec3(0.0f, 0.0f, 10.0f), Constraints::FreezeAll);
    world.SetTransform(block, glm::vec3(0.0f, 0.0f, 10.0f), turn);
    engine::VolumeDesc desc;
    desc.position = glm::vec3(0.0f, 0.0f, 10.0f);
    desc.rotation = turn;
    desc.size = glm::vec3(2.0f, 2.0f, 1.0f);  // front face at z = 9.5
    desc.user = 7;
    desc.body = block;
    desc.layer = 9;
    ASSERT_FALSE(world.CreateVolume(desc).IsNull());
    for (const float start : {0.3f, 1.0f, 5.0f, 9.0f}) {
        for (const glm::vec2 across : {glm::vec2(0.0f), glm::vec2(0.6f, -0.3f), glm::vec2(-0.2f, 0.9f)}) {
            const glm::vec3 origin(across.x, across.y, 9.5f - start);
            const auto hit = world.RayCast(origin, FORWARD, 30.0f, BEAM);
            ASSERT_TRUE(hit.has_value()) << "from " << start << " m";
            EXPECT_EQ(hit->user, 7u);
            EXPECT_NEAR(hit->distance, start, 1e-4f) << "from " << start << " m";
            EXPECT_NEAR(hit->normal.z, -1.0f, 1e-5f);
        }
    }
    // Past the turned corner the beam goes by.
    EXPECT_FALSE(world.RayCast(glm::vec3(1.3f, 0.0f, 0.0f), FORWARD, 30.0f, BEAM).has_value());
}

}  // namespace
}  // namespace physics_test
