/*
 * Checks how rigid bodies behave when they are frozen, released, put to sleep, driven by the
 * caller or removed. A body is created first and a box volume is attached to it by id; its
 * constraints then decide whether the caller or the simulation moves it. Impulses and transforms
 * are applied between steps, and poses, sleep state and events are read back afterwards. Positions
 * are compared exactly where the world must leave a body alone, and within a tolerance where
 * gravity and contacts have acted. The two determinism tests build a fresh world for each run, so
 * that runs share no state.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::BodyId;
using engine::Constraints;
using engine::VolumeId;

// Edge length of a block. One lying flat on the floor has its centre at half of this, 0.16.
constexpr float BLOCK = 0.32f;

const glm::vec3 FORWARD_Z(0.0f, 0.0f, 1.0f);

// Gives the rotation's angle in radians: w is the cosine of half the angle, so w = 0.7071 gives
// about 1.571, a quarter turn. The absolute value makes q and -q agree, and the cap at 1 keeps a
// rounding excess from turning acos into NaN.
float TurnAngle(glm::quat q) {
    return 2.0f * std::acos(std::min(1.0f, std::abs(q.w)));
}

// A floor tile and wall blocks as the track lays them: solid, frozen until the runner hits them.
class Wall : public PhysicsFixture {
protected:
    // The slab is 1 thick and centred at -0.5, which puts its top at y = 0.
    void SetUp() override { Box(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(20.0f, 1.0f, 20.0f), false, 1); }

    // The box is created at the body's own position and tied to it by id. The user number goes on
    // the box, and it is what trigger events report, so a test that maps events back to blocks
    // needs a different number for each.
    BodyId Block(glm::vec3 position, std::uint64_t user) {
        const BodyId body = Body(position, Constraints::FreezeAll);
        Box(position, glm::vec3(BLOCK), false, user, body, 9);
        return body;
    }

    // What the obstacle block does when the runner touches it.
    void Release(BodyId block, glm::vec3 impulse, glm::vec3 torque) {
        // The constraints have to go first: a frozen body ignores impulses, so a push given before
        // this line would be lost.
        world.SetConstraints(block, Constraints::None);
        world.AddImpulse(block, impulse);
        world.AddTorqueImpulse(block, torque);
    }

    // MovedBodies lists bodies that the simulation moved. One placed through SetTransform does not
    // appear in it, and one that has come to rest drops out again.
    bool Moved(BodyId body) const {
        const auto moved = world.MovedBodies();
        return std::find(moved.begin(), moved.end(), body) != moved.end();
    }
};

TEST_F(Wall, FrozenBlocksHoldWhileReleasedOnesTumbleAndLand) {
    const glm::vec3 start(0.0f, 3.0f, 0.0f);
    const BodyId frozen = Block(start, 10);
    const BodyId released = Block(start + glm::vec3(2.0f, 0.0f, 0.0f), 11);
    Steps(10);
    // Exact equality is intended: a frozen block must not drift even by a rounding error.
    EXPECT_EQ(world.GetPose(frozen)->position, start);
    EXPECT_TRUE(world.IsDriven(released));

    Release(released, glm::vec3(0.5f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 0.2f));
    EXPECT_FALSE(world.IsDriven(released));
    world.Step(DT);
    EXPECT_TRUE(Moved(released));
    EXPECT_FALSE(Moved(frozen));
    const glm::quat before = world.GetPose(released)->rotation;
    Steps(300);

    EXPECT_EQ(world.GetPose(frozen)->position, start);
    const engine::Pose landed = *world.GetPose(released);
    // Resting on the floor (top at y = 0), on a face or, barely, on an edge.
    EXPECT_GT(landed.position.y, BLOCK * 0.5f - 0.02f);
    // Flat on a face the centre is at 0.16, and balanced on an edge it is at 0.16 times 1.414,
    // about 0.226. The limit of 0.24 admits both, but not a block still in the air or lying on
    // another.
    EXPECT_LT(landed.position.y, BLOCK * 0.75f);
    EXPECT_GT(landed.position.x, 2.0f);
    // Measures the turn since the first step after release; 0.05 radians is about 3 degrees, well
    // above rounding noise.
    EXPECT_GT(TurnAngle(landed.rotation * glm::inverse(before)), 0.05f);
    EXPECT_TRUE(world.IsSleeping(released));
}

TEST_F(Wall, ReleasedBlockLandsOnAFrozenOneAndOnAnotherReleasedOne) {
    const BodyId base = Block(glm::vec3(0.0f, 1.0f, 0.0f), 10);
    const BodyId middle = Block(glm::vec3(0.0f, 2.0f, 0.0f), 11);
    const BodyId top = Block(glm::vec3(0.0f, 3.0f, 0.0f), 12);
    // Zero impulses leave gravity alone to act, so the block drops straight down and the stack
    // stays aligned.
    Release(middle, glm::vec3(0.0f), glm::vec3(0.0f));
    // The middle block settles before the top one is let go, so that the top one lands on a block
    // at rest.
    Steps(60);
    Release(top, glm::vec3(0.0f), glm::vec3(0.0f));
    Steps(200);
    EXPECT_EQ(world.GetPose(base)->position.y, 1.0f);
    // Centres are one block apart: the frozen base holds at 1.0 in mid-air, the middle block rests
    // at 1.32 and the top one at 1.64.
    EXPECT_NEAR(world.GetPose(middle)->position.y, 1.0f + BLOCK, 0.02f);
    EXPECT_NEAR(world.GetPose(top)->position.y, 1.0f + 2.0f * BLOCK, 0.03f);
}

TEST_F(Wall, PutToSleepATumblingBlockStopsWhereItIsUntilABlockLandsOnIt) {
    const BodyId flying = Block(glm::vec3(0.0f, 2.0f, 0.0f), 10);
    Release(flying, glm::vec3(0.3f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 0.2f));
    Steps(5);
    // The block is in mid-air here. While asleep it is not moved by gravity, so its pose must stay
    // exactly as held and its velocity must read zero.
    world.Sleep(flying);
    const engine::Pose held = *world.GetPose(flying);
    Steps(50);
    EXPECT_TRUE(world.IsSleeping(flying));
    EXPECT_EQ(world.GetPose(flying)->position, held.position);
    EXPECT_EQ(world.GetVelocity(flying), glm::vec3(0.0f));
    EXPECT_FALSE(Moved(flying));

    // Another block falling onto it wakes it, and both come down to the floor.
    const BodyId falling = Block(held.position + glm::vec3(0.0f, 1.0f, 0.0f), 11);
    Release(falling, glm::vec3(0.0f), glm::vec3(0.0f));
    Steps(300);
    // It was held near y = 2, so it can be this low only if the impact woke it and it fell the
    // rest of the way.
    EXPECT_LT(world.GetPose(flying)->position.y, BLOCK);

    // A frozen block is the caller's to place, and a body told never to sleep stays awake.
    const BodyId frozen = Block(glm::vec3(5.0f, 1.0f, 0.0f), 12);
    // Sleep must not take effect on a frozen block: it stays driven, and the SetTransform below
    // still moves it.
    world.Sleep(frozen);
    EXPECT_TRUE(world.IsDriven(frozen));
    world.SetTransform(frozen, glm::vec3(5.0f, 2.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step(DT);
    EXPECT_EQ(world.GetPose(frozen)->position.y, 2.0f);
    const BodyId restless = Block(glm::vec3(-5.0f, 2.0f, 0.0f), 13);
    // Set before the release, so that the Sleep call further down is refused and the block goes on
    // falling.
    world.SetAllowSleep(restless, false);
    Release(restless, glm::vec3(0.0f), glm::vec3(0.0f));
    world.Sleep(restless);
    EXPECT_FALSE(world.IsSleeping(restless));
    Steps(5);
    EXPECT_LT(world.GetPose(restless)->position.y, 2.0f);
}

TEST_F(PhysicsFixture, FreezeFlagsHoldTheirAxes) {
    struct FreezeCase {
        const char* name;
        Constraints constraints;
        glm::vec3 impulse;
        glm::vec3 torque;
        glm::vec3 expectedMove;  // 1 where the body must have moved along the axis, 0 where it must not
        bool expectTurn;
    };
    // Gravity acts in all of these cases, so y is expected to change wherever it is free, even
    // without an upward push. The "x frozen" row is pushed by {1, 0, 1} and must move along {0, 1,
    // 1}.
    const FreezeCase cases[] = {
        {"free", Constraints::None, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, true},
        {"y frozen", Constraints::FreezePositionY, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, false},
        {"x frozen", Constraints::FreezePositionX, {1, 0, 1}, {0, 0, 0}, {0, 1, 1}, false},
        {"rotation frozen", Constraints::FreezeRotation, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}, false},
        {"position frozen, turning", Constraints::FreezePosition, {1, 1, 1}, {0, 1, 0}, {0, 0, 0}, true},
    };
    for (const FreezeCase& c : cases) {
        const glm::vec3 start(0.0f, 10.0f, 0.0f);
        const BodyId body = Body(start, c.constraints);
        const VolumeId box = Box(start, glm::vec3(1.0f), false, 1, body);
        world.AddImpulse(body, c.impulse);
        world.AddTorqueImpulse(body, c.torque);
        Steps(25);
        const engine::Pose pose = *world.GetPose(body);
        for (int axis = 0; axis < 3; ++axis) {
            const float moved = std::abs(pose.position[axis] - start[axis]);
            if (c.expectedMove[axis] > 0.0f) {
                EXPECT_GT(moved, 0.1f) << c.name << " axis " << axis;
            } else {
                EXPECT_LT(moved, 1e-4f) << c.name << " axis " << axis;
            }
        }
        EXPECT_EQ(TurnAngle(pose.rotation) > 0.01f, c.expectTurn) << c.name;
        // Every case starts at the same spot, so the box and body are removed before the next one
        // would overlap them. The volume goes before the body it is attached to.
        world.RemoveVolume(box);
        world.RemoveBody(body);
    }
}

TEST_F(PhysicsFixture, DrivenBodiesFollowTheCallerAndIgnoreImpulses) {
    // There are two ways for a body to be driven: created as kinematic, or with all its axes
    // frozen. Both must behave alike in the loop below.
    const BodyId kinematic = Body(glm::vec3(0.0f), Constraints::None, true);
    const BodyId frozen = Body(glm::vec3(0.0f), Constraints::FreezeAll);
    for (int step = 1; step <= 5; ++step) {
        const glm::vec3 target(0.1f * step, 0.0f, 0.0f);
        world.SetTransform(kinematic, target, glm::quat(1, 0, 0, 0));
        world.SetTransform(frozen, target, glm::quat(1, 0, 0, 0));
        // An impulse of 50 would show at once in y, so the exact match with target after the step
        // proves that it was dropped.
        world.AddImpulse(kinematic, glm::vec3(0.0f, 50.0f, 0.0f));
        world.AddImpulse(frozen, glm::vec3(0.0f, 50.0f, 0.0f));
        world.Step(DT);
        EXPECT_EQ(world.GetPose(kinematic)->position, target);
        EXPECT_EQ(world.GetPose(frozen)->position, target);
        // The caller already knows where it put these bodies, so they are not reported as moved.
        EXPECT_TRUE(world.MovedBodies().empty());
    }
    // Bullet derives a kinematic body's velocity from its moves, so it can push what it meets.
    EXPECT_NEAR(world.GetVelocity(kinematic).x, 0.1f / DT, 1e-3f);
}

TEST_F(PhysicsFixture, GravityFreeBodyKeepsItsVelocityAndSleepingBodiesWakeOnChange) {
    const BodyId drifting = Body(glm::vec3(0.0f, 5.0f, 0.0f), Constraints::None, false, false);
    world.SetVelocity(drifting, glm::vec3(1.0f, 0.0f, 0.0f));
    // Fifty steps at one unit per second cover 1.0 with a step of 0.02 s. An unchanged y shows
    // that gravity is off for this body.
    Steps(50);
    EXPECT_NEAR(world.GetPose(drifting)->position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(world.GetPose(drifting)->position.y, 5.0f, 1e-5f);

    Box(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(10.0f, 1.0f, 10.0f), false, 1);
    // The box is 1 high and centred at 0.5, so it starts out resting on the floor and can fall
    // asleep without a drop first.
    const BodyId resting = Body(glm::vec3(3.0f, 0.5f, 0.0f));
    Box(glm::vec3(3.0f, 0.5f, 0.0f), glm::vec3(1.0f), false, 2, resting);
    Steps(200);
    ASSERT_TRUE(world.IsSleeping(resting));
    const float x = world.GetPose(resting)->position.x;
    world.AddImpulse(resting, glm::vec3(0.0f, 5.0f, 0.0f));
    // Checked before any step: the impulse itself wakes the body, and without that a sleeping body
    // would not respond to the push.
    EXPECT_FALSE(world.IsSleeping(resting));
    Steps(5);
    EXPECT_GT(world.GetPose(resting)->position.y, 0.6f);
    EXPECT_NEAR(world.GetPose(resting)->position.x, x, 1e-4f);
}

TEST(PhysicsDeterminism, SameInputsGiveBitIdenticalPoses) {
    auto run = []() {
        engine::PhysicsWorld world;
        engine::VolumeDesc floor;
        floor.position = glm::vec3(0.0f, -0.5f, 0.0f);
        floor.size = glm::vec3(20.0f, 1.0f, 20.0f);
        (void)world.CreateVolume(floor);
        std::vector<BodyId> blocks;
        for (int i = 0; i < 30; ++i) {
            // Thirty touching blocks in five columns and six rows. Block 7 is in column 2 and row
            // 1, at x = 0.64 and y = 0.48.
            engine::BodyDesc desc;
            const int column = i % 5;
            const int row = i / 5;
            desc.position = glm::vec3(0.32f * column, 0.16f + 0.32f * row, 0.0f);
            desc.constraints = Constraints::FreezeAll;
            blocks.push_back(world.CreateBody(desc));
            engine::VolumeDesc box;
            box.position = desc.position;
            box.size = glm::vec3(0.32f);
            box.body = blocks.back();
            (void)world.CreateVolume(box);
        }
        // With five to a row, the even numbers form a checkerboard, so loose blocks tumble among
        // frozen ones and make many contacts. Each gets its own push: block 10 has an impulse of
        // -2.0 along z and a torque of (0.5, 0.1, -0.2).
        for (int i = 0; i < 30; i += 2) {
            world.SetConstraints(blocks[i], Constraints::None);
            world.AddImpulse(blocks[i], glm::vec3(0.0f, 0.5f, -1.0f - 0.1f * i));
            world.AddTorqueImpulse(blocks[i], glm::vec3(0.05f * i, 0.1f, -0.02f * i));
        }
        for (int step = 0; step < 120; ++step) world.Step(DT);
        std::vector<engine::Pose> poses;
        for (BodyId block : blocks) poses.push_back(*world.GetPose(block));
        return poses;
    };
    const auto first = run();
    const auto second = run();
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared without a tolerance, because a difference of one rounding step in a contact can
        // grow into a visibly different heap.
        EXPECT_EQ(first[i].position, second[i].position) << "block " << i;
        EXPECT_EQ(first[i].rotation, second[i].rotation) << "block " << i;
    }
}

// A heap of knocked blocks tumbles bit for bit the same whatever happens elsewhere in the level:
// other debris awake, put to sleep or taken out, made before it. Contacts reach the solver in an
// order of their own pair, not in the order the pair cache happens to hold them. (When the heap
// falls asleep may still differ by a step or two: Bullet joins islands by the broadphase's pairs,
// which it lets go of lazily.)
TEST(PhysicsDeterminism, AHeapSettlesTheSameWhateverTheRestOfTheWorldDoes) {
    // What becomes of a second heap far from the watched one. Nothing means that it is never
    // built, which gives the baseline for the other three cases.
    enum class Elsewhere { Nothing, Tumbling, PutToSleep, Removed };
    auto heap = [](Elsewhere elsewhere) {
        engine::PhysicsWorld world;
        const auto block = [&](glm::vec3 position) {
            engine::BodyDesc desc;
            desc.position = position;
            desc.constraints = Constraints::FreezeAll;
            const BodyId body = world.CreateBody(desc);
            engine::VolumeDesc box;
            box.position = position;
            box.size = glm::vec3(BLOCK);
            box.body = body;
            (void)world.CreateVolume(box);
            return body;
        };
        const auto wall = [&](float x) {
            engine::VolumeDesc floor;
            floor.position = glm::vec3(x, -0.5f, 0.0f);
            floor.size = glm::vec3(6.0f, 1.0f, 6.0f);
            (void)world.CreateVolume(floor);
            std::vector<BodyId> blocks;
            for (int i = 0; i < 20; ++i) {
                // Five columns and four rows, standing on the floor: i = 7 is at x + 0.64 and at y
                // = 0.32 times 1.5, or 0.48.
                blocks.push_back(block(glm::vec3(x + BLOCK * static_cast<float>(i % 5),
                                                 BLOCK * (0.5f + static_cast<float>(i / 5)), 0.0f)));
            }
            return blocks;
        };
        const auto knock = [&](const std::vector<BodyId>& blocks) {
            for (std::size_t i = 0; i < blocks.size(); i += 2) {
                const float k = static_cast<float>(i);
                world.SetConstraints(blocks[i], Constraints::None);
                world.AddImpulse(blocks[i], glm::vec3(0.1f * k - 0.5f, 0.4f, 1.0f));
                world.AddTorqueImpulse(blocks[i], glm::vec3(0.02f * k, 0.05f, -0.01f * k));
            }
        };
        std::vector<BodyId> other;
        if (elsewhere != Elsewhere::Nothing) {
            // Built before the watched wall, so that the watched bodies get a different place in
            // the world's creation order than in the baseline. This floor spans x from -23 to -17
            // and the watched one from -3 to 3, so the two heaps cannot touch.
            other = wall(-20.0f);
            knock(other);
        }
        const std::vector<BodyId> watched = wall(0.0f);
        for (int step = 0; step < 100; ++step) {
            // The watched wall is knocked 20 steps after the other one, and the other heap's fate
            // changes at step 40, while the watched blocks are in motion. For Tumbling the loop at
            // step 40 changes nothing.
            if (step == 20) knock(watched);
            if (step == 40) {
                for (BodyId body : other) {
                    if (elsewhere == Elsewhere::PutToSleep) world.Sleep(body);
                    if (elsewhere == Elsewhere::Removed) world.RemoveBody(body);
                }
            }
            world.Step(DT);
        }
        std::vector<engine::Pose> poses;
        // Only the watched wall is returned; the far heap differs between the cases by design.
        for (BodyId body : watched) poses.push_back(*world.GetPose(body));
        return poses;
    };
    const auto alone = heap(Elsewhere::Nothing);
    for (const Elsewhere elsewhere : {Elsewhere::Tumbling, Elsewhere::PutToSleep, Elsewhere::Removed}) {
        const auto poses = heap(elsewhere);
        for (std::size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(alone[i].position, poses[i].position) << "block " << i << ", case " << int(elsewhere);
            EXPECT_EQ(alone[i].rotation, poses[i].rotation) << "block " << i << ", case " << int(elsewhere);
        }
    }
}

TEST_F(Wall, RunnerKnocksLooseOnlyTheBlocksItTouches) {
    // A 5 x 5 wall across the runner's path and a tall, thin runner heading into it.
    std::map<std::uint64_t, BodyId> blocks;
    // Columns run from -2 to 2, and the user number is 100 + i. Block 12 is in column 0 and row 2,
    // so it is at (0, 0.8, 3.0) as number 112; the middle column is therefore 102, 107, 112, 117
    // and 122.
    for (int i = 0; i < 25; ++i) {
        const int column = i % 5 - 2;
        const int row = i / 5;
        const glm::vec3 position(column * BLOCK, BLOCK * (0.5f + row), 3.0f);
        blocks[100 + i] = Block(position, 100 + i);
    }
    const BodyId runner = Body(glm::vec3(0.0f), Constraints::None, true, false);
    engine::VolumeDesc desc;
    desc.center = glm::vec3(0.0f, 0.5f, 0.0f);
    // A trigger reports what it overlaps without pushing it, so the blocks move only through
    // Release.
    desc.trigger = true;
    desc.body = runner;
    desc.user = 1;
    desc.scale = glm::vec3(0.3f, 2.22f, 1.0f);
    const VolumeId box = world.CreateVolume(desc);

    std::set<std::uint64_t> hit;
    for (int step = 0; step < 150; ++step) {
        // Advances by 0.1 a step and stops at 2.8, reached at step 28. The box is 1 deep, so its
        // front then lies at about 3.3, past the blocks centred at z = 3.
        const glm::vec3 position(0.0f, 0.0f, std::min(0.1f * step, 2.8f));
        Move(runner, box, position, desc.scale);
        world.Step(DT);
        for (const engine::TriggerEvent& e : world.TriggerEvents()) {
            // The insert both records the block and filters repeats: a block that tumbles out and
            // enters the trigger again is not pushed a second time.
            if (e.kind != engine::TriggerEventKind::Enter || !hit.insert(e.userB).second) continue;
            // Points from the runner's origin at floor level to the block, so higher blocks are
            // thrown more steeply upwards. Normalizing makes each push 10 long.
            const glm::vec3 away = glm::normalize(world.GetPose(blocks[e.userB])->position - position);
            Release(blocks[e.userB], 10.0f * away, glm::vec3(0.5f, -0.3f, 0.2f));
        }
    }
    // The runner's 0.3-wide front reaches the middle column (|x| < 0.16) only, all the way up.
    EXPECT_EQ(hit, (std::set<std::uint64_t>{102, 107, 112, 117, 122}));
    for (const auto& [user, body] : blocks) {
        const engine::Pose pose = *world.GetPose(body);
        if (hit.contains(user)) {
            EXPECT_FALSE(world.IsDriven(body));
            EXPECT_LT(pose.position.y, BLOCK) << "block " << user << " lies on the floor";
        } else {
            EXPECT_TRUE(world.IsDriven(body));
            EXPECT_EQ(pose.position.z, 3.0f) << "block " << user << " stays in the wall";
        }
    }
}

TEST_F(Wall, NonFiniteInputIsIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const glm::vec3 start(0.0f, 2.0f, 0.0f);
    const BodyId block = Block(start, 10);
    const VolumeId trigger = Box(glm::vec3(0.0f, 0.16f, 0.0f), glm::vec3(1.0f), true, 20);
    // The calls from here to the ray cast carry a NaN, an infinity or a zero quaternion, apart
    // from the SetConstraints among them. Each bad one must leave the earlier state in place,
    // since a single NaN in a pose or velocity would spread through later steps.
    world.SetTransform(block, glm::vec3(nan), glm::quat(1, 0, 0, 0));
    // The numbers are finite, but a quaternion of length zero cannot be normalized and stands for
    // no rotation.
    world.SetTransform(block, start, glm::quat(0, 0, 0, 0));
    world.SetTransform(trigger, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(inf));
    world.SetGravity(glm::vec3(0.0f, nan, 0.0f));
    // This call is valid and has to work: it releases the block, so that the fall below can show
    // that gravity and velocity kept their usual values.
    world.SetConstraints(block, Constraints::None);
    world.AddImpulse(block, glm::vec3(nan));
    world.AddTorqueImpulse(block, glm::vec3(inf));
    world.SetVelocity(block, glm::vec3(0.0f, nan, 0.0f));
    EXPECT_FALSE(world.RayCast(glm::vec3(nan), FORWARD_Z, 10.0f, engine::ALL_LAYERS).has_value());
    int enters = 0;
    for (int step = 0; step < 100; ++step) {
        world.Step(DT);
        for (const engine::TriggerEvent& e : world.TriggerEvents())
            enters += e.kind == engine::TriggerEventKind::Enter;
    }
    EXPECT_NEAR(world.GetPose(block)->position.y, BLOCK * 0.5f, 0.02f);  // fell and landed as usual
    // The trigger spans y from -0.34 to 0.66, in the way of the falling block. A single Enter
    // shows that the infinite scale did not change it and that the block came in once and stayed.
    EXPECT_EQ(enters, 1);
}

TEST_F(PhysicsFixture, StaleHandlesAreHarmlessNoOps) {
    const BodyId body = Body(glm::vec3(0.0f));
    const VolumeId volume = Box(glm::vec3(0.0f), glm::vec3(1.0f), false, 1, body);
    world.RemoveVolume(volume);
    world.RemoveBody(body);
    const BodyId reused = Body(glm::vec3(5.0f));
    const VolumeId reusedVolume = Box(glm::vec3(5.0f), glm::vec3(1.0f), true, 2);
    // The new body takes over the freed slot, so the index alone cannot tell the two handles
    // apart; the rest of the handle must differ.
    EXPECT_EQ(reused.index, body.index);
    EXPECT_NE(reused, body);
    EXPECT_NE(reusedVolume, volume);

    // From here on, old handles are used on purpose. If they were matched by index alone, these
    // calls would move or remove the new body instead.
    world.SetTransform(body, glm::vec3(9.0f), glm::quat(1, 0, 0, 0));
    world.AddImpulse(body, glm::vec3(100.0f));
    world.SetTransform(volume, glm::vec3(9.0f), glm::quat(1, 0, 0, 0), glm::vec3(3.0f));
    world.RemoveVolume(volume);
    world.RemoveBody(body);
    // Attaching a live volume to a removed body must leave it without one, and not tie it to the
    // body now in that slot.
    world.SetBody(reusedVolume, body);
    EXPECT_FALSE(world.GetPose(body).has_value());
    EXPECT_FALSE(world.Describe(volume).has_value());
    EXPECT_EQ(world.GetPose(reused)->position, glm::vec3(5.0f));
    EXPECT_TRUE(world.Describe(reusedVolume)->body.IsNull());
    EXPECT_EQ(world.Describe(reusedVolume)->scale, glm::vec3(1.0f));
    // One body and one volume remain, so the repeated removals took nothing that is alive.
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_EQ(world.VolumeCount(), 1u);
}

}  // namespace
}  // namespace physics_test
