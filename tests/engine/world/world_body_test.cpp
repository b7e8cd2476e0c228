/*
 * Checks that physics bodies and scene transforms stay in step: bodies move their objects, and
 * moves, layer changes, deactivation and destruction made on objects reach the ray casts. Each
 * test builds boxes through the fixture, advances whole physics steps and compares positions or
 * hit distances worked out from the box sizes. Ten steps make 0.2 s, so one step is 0.02 s and
 * fifty are a second.
 */
#include <cmath>

#include "engine/world/box_volume.h"
#include "engine/world/physics_body.h"
#include "engine/world/physics_queries.h"
#include "world_fixture.h"

using engine::Constraints;
using engine::SceneObject;

namespace {

class WorldBodies : public worldtest::WorldFixture {};

}  // namespace

TEST_F(WorldBodies, ReleasedBodyFallsAndLandsOnASolidVolumeWhileAFrozenOneStays) {
    // This box has no PhysicsBody, so it stays put as solid ground. Its centre at -0.5 and height
    // of 1 put the top face at y 0.
    Box("Floor", {0, -0.5f, 0}, {20.0f, 1.0f, 20.0f});
    SceneObject& released = Box("Released", {-3.0f, 4.0f, 0});
    released.AddComponent<engine::PhysicsBody>();
    SceneObject& frozen = Box("Frozen", {3.0f, 4.0f, 0});
    frozen.AddComponent<engine::PhysicsBody>().SetConstraints(Constraints::FreezeAll);

    Steps(10);
    EXPECT_LT(released.GetTransform().WorldPosition().y, 3.9f) << "falling after 0.2 s";
    Steps(140);
    const glm::vec3 landed = released.GetTransform().WorldPosition();
    // A unit box on a top face at y 0 has its centre at 0.5.
    EXPECT_NEAR(landed.y, 0.5f, 0.05f) << "resting on the floor's top face";
    EXPECT_NEAR(landed.x, -3.0f, 0.05f);
    EXPECT_LT(glm::length(released.GetComponent<engine::PhysicsBody>()->Velocity()), 0.1f);
    // Compared exactly, because a fully frozen body must not drift at all.
    EXPECT_EQ(frozen.GetTransform().WorldPosition(), glm::vec3(3.0f, 4.0f, 0.0f));

    // Lifting the freeze lets it fall too.
    frozen.GetComponent<engine::PhysicsBody>()->SetConstraints(Constraints::None);
    Steps(150);
    EXPECT_NEAR(frozen.GetTransform().WorldPosition().y, 0.5f, 0.05f);
}

TEST_F(WorldBodies, ImpulseAndStartVelocityMoveTheObject) {
    SceneObject& puck = Box("Puck", {0, 0, 0});
    auto& body = puck.AddComponent<engine::PhysicsBody>();
    // Without gravity, only the impulse sets the speed, and the distance is easy to predict: 2
    // units per second for 50 steps of 0.02 s is 2 units.
    body.SetUseGravity(false);
    body.AddImpulse({0, 0, 2.0f});  // mass 1: 2 units per second
    Steps(50);
    EXPECT_NEAR(puck.GetTransform().WorldPosition().z, 2.0f, 0.05f);

    // A velocity set before activation is where the body starts.
    SceneObject& thrown = engine.CreateObject("Thrown");
    // Switched off before the components go on, so the velocity is already set when the body first
    // becomes active.
    thrown.SetActive(false);
    thrown.AddComponent<engine::BoxVolume>();
    auto& thrownBody = thrown.AddComponent<engine::PhysicsBody>();
    thrownBody.SetUseGravity(false);
    thrownBody.SetVelocity({1.0f, 0, 0});
    thrown.SetActive(true);
    Steps(50);
    EXPECT_NEAR(thrown.GetTransform().WorldPosition().x, 1.0f, 0.05f);
}

TEST_F(WorldBodies, ChildVolumesMoveWithTheirParentsBody) {
    Box("Floor", {0, -0.5f, 0}, {20.0f, 1.0f, 20.0f});
    SceneObject& crate = engine.CreateObject("Crate");
    crate.GetTransform().SetLocalPosition({0, 3.0f, 0});
    // The crate has a body but no volume of its own; its only shape is the child's, added after
    // the body.
    crate.AddComponent<engine::PhysicsBody>();
    SceneObject& shape = crate.CreateChild("Shape");
    shape.GetTransform().SetLocalPosition({0, -0.5f, 0});
    shape.AddComponent<engine::BoxVolume>();
    Steps(150);
    // The child box rests on the floor, so the parent sits half a box above its top.
    EXPECT_NEAR(shape.GetTransform().WorldPosition().y, 0.5f, 0.05f);
    // The shape's centre rests at 0.5 and hangs 0.5 below the crate's origin, so the crate ends at
    // 1.0.
    EXPECT_NEAR(crate.GetTransform().WorldPosition().y, 1.0f, 0.05f);
}

TEST_F(WorldBodies, RayCastRespectsTheLayerMaskAndNamesTheObject) {
    SceneObject& near = Box("Near", {0, 0, 5.0f});
    near.SetLayer(3);
    SceneObject& far = Box("Far", {0, 0, 10.0f});
    far.SetLayer(8);
    Steps(1);

    struct Case {
        uint32_t mask;
        const char* expected;  // null: no hit
        float distance;
    };
    // The ray starts at the origin and runs along +z, so it meets a unit box at its centre minus
    // 0.5: 4.5 for Near and 9.5 for Far. With both layers in the mask the closer one wins, and
    // layer 2 is still empty.
    const Case cases[] = {
        {engine::ALL_LAYERS, "Near", 4.5f},
        {engine::LayerBit(8), "Far", 9.5f},
        {engine::LayerBit(3) | engine::LayerBit(8), "Near", 4.5f},
        {engine::LayerBit(2), nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        const auto hit = engine::Physics::RayCast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit) << "mask " << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << "mask " << c.mask;
        EXPECT_EQ(hit->object->Name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    }
    // A length of 4 ends before Near's front face at 4.5.
    EXPECT_FALSE(engine::Physics::RayCast({0, 0, 0}, {0, 0, 1}, 4.0f, engine::ALL_LAYERS)) << "too short";

    // Changes since the last step are seen at once: a new layer and a moved object.
    near.SetLayer(2);
    far.GetTransform().SetLocalPosition({0, 0, 7.0f});
    // No step runs between the changes and this query. Near still stands in front at z 5, but its
    // layer is not in the mask, so the ray goes on to Far at 7 - 0.5 = 6.5.
    const auto moved = engine::Physics::RayCast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerBit(8));
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->distance, 6.5f, 1e-3f);
    const auto relayered = engine::Physics::RayCast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerBit(2));
    ASSERT_TRUE(relayered);
    EXPECT_EQ(relayered->object, &near);

    near.SetActive(false);
    far.Destroy();
    // One frame lets the destruction take effect before the last query.
    engine.Frame();
    EXPECT_FALSE(engine::Physics::RayCast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::ALL_LAYERS));
}

// The physics hears only of the volumes whose transforms changed: a parent's move reaches its
// children's volumes, a move made while a volume was away reaches it when it comes back, and an
// object destroyed right after a move is simply gone.
TEST_F(WorldBodies, MovesOfParentsAndMovesMadeWhileAwayReachThePhysics) {
    SceneObject& parent = Box("Parent", {0, 0, 5.0f});
    parent.SetLayer(3);
    SceneObject& child = parent.CreateChild("Child");
    // Relative to the parent: 5 + 5 puts the child at world z 10, with its front face at 9.5.
    child.GetTransform().SetLocalPosition({0, 0, 5.0f});
    child.SetLayer(4);
    child.AddComponent<engine::BoxVolume>(glm::vec3(1.0f));
    SceneObject& away = Box("Away", {0, 0, 20.0f});
    away.SetLayer(5);
    SceneObject& doomed = Box("Doomed", {0, 0, 30.0f});
    Steps(1);

    // Each queried layer holds a single object, so the mask picks it out even with other boxes in
    // front. A miss gives -1, which no real distance can be.
    const auto distanceOn = [](int layer) {
        const auto hit = engine::Physics::RayCast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerBit(layer));
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distanceOn(4), 9.5f, 1e-3f);

    parent.GetTransform().SetLocalPosition({0, 0, 2.0f});
    // Deactivated first and moved afterwards, so the move happens while the volume is out of the
    // physics.
    away.SetActive(false);
    away.GetTransform().SetLocalPosition({0, 0, 12.0f});
    doomed.GetTransform().SetLocalPosition({0, 0, 25.0f});
    // The move just before leaves a change pending for an object that is about to vanish; the next
    // step has to cope with that.
    doomed.Destroy();
    Steps(1);
    // The child's own local position never changed; the parent's move to 2 puts it at 2 + 5 = 7,
    // with its front face at 6.5.
    EXPECT_NEAR(distanceOn(4), 6.5f, 1e-3f) << "the child follows its parent";
    EXPECT_NEAR(distanceOn(3), 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(distanceOn(5), -1.0f) << "away";

    away.SetActive(true);
    // Asked before any step has run, so the activation alone must bring in the new position: 12 -
    // 0.5 = 11.5.
    EXPECT_NEAR(distanceOn(5), 11.5f, 1e-3f) << "back where it was moved meanwhile";
    // Further steps must not pull it back to where it was before it went away.
    Steps(2);
    EXPECT_NEAR(distanceOn(5), 11.5f, 1e-3f);
}
