#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::BodyId;
using engine::Constraints;
using engine::VolumeId;

// How one side of an overlapping pair is built.
enum class Side { StaticTrigger, StaticSolid, FrozenSolid, KinematicTrigger, FloatingSolid, SameBodySolid };

struct PairCase {
    const char* name;
    Side a;
    Side b;
    bool reports;
};

class TriggerRule : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {
protected:
    BodyId shared_;

    VolumeId Make(Side side, glm::vec3 position, std::uint64_t user) {
        const glm::vec3 size(1.0f);
        switch (side) {
            case Side::StaticTrigger:
                return Box(position, size, true, user);
            case Side::StaticSolid:
                return Box(position, size, false, user);
            case Side::FrozenSolid:
                return Box(position, size, false, user, Body(position, Constraints::FreezeAll));
            case Side::KinematicTrigger:
                shared_ = Body(position, Constraints::None, true, false);
                return Box(position, size, true, user, shared_);
            case Side::FloatingSolid:
                return Box(position, size, false, user, Body(position, {}, false, false));
            case Side::SameBodySolid:
                return Box(position, size, false, user, shared_);
        }
        return {};
    }
};

TEST_P(TriggerRule, ReportsOnlyPairsWithATriggerAndABody) {
    const PairCase& c = GetParam();
    Make(c.a, glm::vec3(0.0f), 1);
    Make(c.b, glm::vec3(0.5f, 0.0f, 0.0f), 2);
    const Events first = StepEvents();
    const Events second = StepEvents();
    const Events third = StepEvents();
    if (!c.reports) {
        EXPECT_TRUE(first.empty() && second.empty() && third.empty()) << c.name;
        return;
    }
    // The trigger side comes first; between two triggers, the older volume.
    const bool swap = c.a != Side::StaticTrigger && c.a != Side::KinematicTrigger;
    const std::string pair = swap ? "2-1" : "1-2";
    EXPECT_EQ(first, Events{"Enter " + pair}) << c.name;
    EXPECT_EQ(second, Events{"Stay " + pair}) << c.name;
    EXPECT_EQ(third, Events{"Stay " + pair}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerRule,
    ::testing::Values(
        PairCase{"static trigger, static solid", Side::StaticTrigger, Side::StaticSolid, false},
        PairCase{"two static triggers", Side::StaticTrigger, Side::StaticTrigger, false},
        PairCase{"static trigger, frozen block", Side::StaticTrigger, Side::FrozenSolid, true},
        PairCase{"static trigger, kinematic trigger", Side::StaticTrigger, Side::KinematicTrigger, true},
        PairCase{"static solid, kinematic trigger", Side::StaticSolid, Side::KinematicTrigger, true},
        PairCase{"frozen block, kinematic trigger", Side::FrozenSolid, Side::KinematicTrigger, true},
        PairCase{"static solid, simulated solid", Side::StaticSolid, Side::FloatingSolid, false},
        PairCase{"two frozen blocks", Side::FrozenSolid, Side::FrozenSolid, false},
        PairCase{"trigger and solid of one body", Side::KinematicTrigger, Side::SameBodySolid, false}),
    [](const ::testing::TestParamInfo<PairCase>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

// The runner: a kinematic body with a unit trigger box standing on its origin.
class Runner : public PhysicsFixture {
protected:
    void SetUp() override {
        body = Body(glm::vec3(0.0f), Constraints::None, true, false);
        engine::VolumeDesc desc;
        desc.center = glm::vec3(0.0f, 0.5f, 0.0f);
        desc.trigger = true;
        desc.user = 100;
        desc.body = body;
        desc.layer = 10;
        box = world.CreateVolume(desc);
    }

    BodyId body;
    VolumeId box;
};

TEST_F(Runner, EntersOnceStaysEveryStepExitsOnceAndEntersAgain) {
    Box(glm::vec3(5.0f, 0.5f, 0.0f), glm::vec3(2.0f), true, 7);  // a jewel's trigger, spanning x 4..6
    std::vector<Events> log;
    for (int step = 0; step < 12; ++step) {
        Move(body, box, glm::vec3(2.75f + 0.5f * step, 0.0f, 0.0f));
        log.push_back(StepEvents());
    }
    // The runner spans x +- 0.5: it overlaps the jewel from x = 3.75 (step 2) to x = 6.25 (step 7).
    for (int step = 0; step < 12; ++step) {
        const Events expected = step == 2               ? Events{"Enter 100-7"}
                                : step > 2 && step <= 7 ? Events{"Stay 100-7"}
                                : step == 8             ? Events{"Exit 100-7"}
                                                        : Events{};
        EXPECT_EQ(log[step], expected) << "step " << step;
    }
    Move(body, box, glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(StepEvents(), Events{"Enter 100-7"});
}

// A tile's trigger ignores the wall's blocks (layer 9) lying in it, but not the runner, and a
// block's change of layer, or the trigger's change of what it ignores, is heard from the next step.
TEST_F(Runner, ATriggerIgnoresVolumesOnItsIgnoredLayersWhateverTheyDo) {
    engine::VolumeDesc tile;
    tile.position = glm::vec3(0.0f, 0.25f, 0.0f);
    tile.size = glm::vec3(4.0f, 0.5f, 4.0f);
    tile.trigger = true;
    tile.user = 1;
    tile.ignoredLayers = engine::LayerBit(9);
    const VolumeId trigger = world.CreateVolume(tile);
    const auto block = [&](glm::vec3 position, std::uint64_t user, int layer, BodyId body) {
        return Box(position, glm::vec3(0.3f), false, user, body, layer);
    };
    const BodyId loose = Body(glm::vec3(1.0f, 0.4f, 0.0f), Constraints::None, false, false);
    const VolumeId knocked = block(glm::vec3(1.0f, 0.4f, 0.0f), 2, 9, loose);
    // A body of two boxes, one on an ignored layer: only the other one is heard.
    const BodyId pair = Body(glm::vec3(-1.0f, 0.4f, 0.0f), Constraints::None, false, false);
    block(glm::vec3(-1.0f, 0.4f, 0.0f), 3, 9, pair);
    block(glm::vec3(-1.0f, 0.4f, 0.5f), 4, 3, pair);

    Move(body, box, glm::vec3(0.0f, 0.2f, -1.0f));
    EXPECT_EQ(StepEvents(), (Events{"Enter 100-1", "Enter 1-4"}));
    EXPECT_EQ(StepEvents(), (Events{"Stay 100-1", "Stay 1-4"}));

    world.SetLayer(knocked, 3);
    EXPECT_EQ(StepEvents(), (Events{"Stay 100-1", "Enter 1-2", "Stay 1-4"}));
    world.SetLayer(knocked, 9);
    EXPECT_EQ(StepEvents(), (Events{"Stay 100-1", "Exit 1-2", "Stay 1-4"}));
    world.SetIgnoredLayers(trigger, 0);
    EXPECT_EQ(StepEvents(), (Events{"Stay 100-1", "Enter 1-2", "Enter 1-3", "Stay 1-4"}));
}

TEST_F(Runner, BoxesThatOnlyTouchDoNotOverlap) {
    Box(glm::vec3(1.0f, 0.5f, 0.0f), glm::vec3(1.0f), false, 5);  // face to face with the runner
    EXPECT_EQ(StepEvents(), Events{});
    Move(body, box, glm::vec3(0.01f, 0.0f, 0.0f));
    EXPECT_EQ(StepEvents(), Events{"Enter 100-5"});
}

TEST_F(Runner, ShapeFollowsScale) {
    struct ScaleCase {
        glm::vec3 scale;
        bool hitsSide;  // a block beside the runner at knee height
        bool hitsTop;   // a block above it
    };
    const ScaleCase cases[] = {
        {{0.44f, 2.22f, 1.0f}, false, true},  // tall and thin
        {{2.22f, 0.44f, 1.0f}, true, false},  // wide and flat
        {{1.0f, 1.0f, 1.0f}, false, false},
        {{0.44f, 2.22f, 1.0f}, false, true},
    };
    Box(glm::vec3(0.8f, 0.2f, 0.0f), glm::vec3(0.32f), false, 1, {}, 9);
    Box(glm::vec3(0.0f, 1.6f, 0.0f), glm::vec3(0.32f), false, 2, {}, 9);
    bool wasSide = false;
    bool wasTop = false;
    for (const ScaleCase& c : cases) {
        Move(body, box, glm::vec3(0.0f), c.scale);
        const Events events = StepEvents();
        auto kindFor = [](bool was, bool is, const char* pair) -> std::string {
            if (!was && is) return std::string("Enter ") + pair;
            if (was && is) return std::string("Stay ") + pair;
            if (was && !is) return std::string("Exit ") + pair;
            return "";
        };
        Events expected;
        for (const std::string& e :
             {kindFor(wasSide, c.hitsSide, "100-1"), kindFor(wasTop, c.hitsTop, "100-2")}) {
            if (!e.empty()) expected.push_back(e);
        }
        EXPECT_EQ(events, expected) << "scale " << c.scale.x << " x " << c.scale.y;
        wasSide = c.hitsSide;
        wasTop = c.hitsTop;
    }
}

TEST_F(Runner, RotatedBoxesAreTestedExactlyNotByBounds) {
    // A 45-degree block whose bounds reach into the runner's box while its corner stays clear of it.
    const glm::quat yaw = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    engine::VolumeDesc desc;
    desc.position = glm::vec3(1.0f, 0.5f, 1.0f);
    desc.rotation = yaw;
    desc.user = 3;
    const VolumeId block = world.CreateVolume(desc);
    EXPECT_EQ(StepEvents(), Events{});
    world.SetTransform(block, glm::vec3(1.0f, 0.5f, 0.0f), yaw, glm::vec3(1.0f));  // corner 0.2 deep
    EXPECT_EQ(StepEvents(), Events{"Enter 100-3"});
}

TEST_F(Runner, RemovingEitherSideMidOverlapExitsOnce) {
    const VolumeId jewel = Box(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(1.0f), true, 7);
    const VolumeId block = Box(glm::vec3(0.3f, 0.5f, 0.0f), glm::vec3(0.32f), false, 8);
    EXPECT_EQ(StepEvents(), (Events{"Enter 100-7", "Enter 100-8"}));

    world.RemoveVolume(jewel);
    EXPECT_EQ(StepEvents(), (Events{"Exit 100-7", "Stay 100-8"}));
    EXPECT_EQ(StepEvents(), Events{"Stay 100-8"});

    // A new jewel in the freed slot, at the same place within the same frame, is a new pair.
    const VolumeId second = Box(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(1.0f), true, 9);
    EXPECT_EQ(StepEvents(), (Events{"Enter 100-9", "Stay 100-8"}));
    world.RemoveVolume(second);
    EXPECT_EQ(Box(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(1.0f), true, 10).index, second.index);
    EXPECT_EQ(StepEvents(), (Events{"Exit 100-9", "Enter 100-10", "Stay 100-8"}));

    // Without its body the runner's box is static, and static pairs never report.
    world.RemoveBody(body);
    EXPECT_TRUE(world.Contains(box));
    EXPECT_EQ(StepEvents(), (Events{"Exit 100-10", "Exit 100-8"}));
    EXPECT_EQ(StepEvents(), Events{});

    world.RemoveVolume(box);
    world.RemoveVolume(block);
    EXPECT_EQ(StepEvents(), Events{});
    EXPECT_EQ(world.VolumeCount(), 1u);
}

TEST_F(PhysicsFixture, VolumesCanJoinABodyAndChangeKindLater) {
    // Components come up in any order: the box first, static, then the body it belongs to.
    const VolumeId zone = Box(glm::vec3(0.0f), glm::vec3(2.0f), true, 1);
    const VolumeId box = Box(glm::vec3(0.5f, 0.0f, 0.0f), glm::vec3(1.0f), true, 2);
    EXPECT_EQ(StepEvents(), Events{});
    const BodyId body = Body(glm::vec3(0.5f, 0.0f, 0.0f), Constraints::None, true);
    world.SetBody(box, body);
    EXPECT_EQ(StepEvents(), Events{"Enter 1-2"});
    world.SetTrigger(box, false);  // still overlapping, now as a solid: the pair carries on
    EXPECT_EQ(StepEvents(), Events{"Stay 1-2"});
    world.SetTrigger(zone, false);  // two solids never report
    EXPECT_EQ(StepEvents(), Events{"Exit 1-2"});
    world.SetTrigger(zone, true);
    world.SetBody(box, {});
    EXPECT_EQ(StepEvents(), Events{});
    // Moving the body moves the volumes it carries.
    world.SetBody(box, body);
    world.SetTransform(body, glm::vec3(5.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(StepEvents(), Events{});
    EXPECT_NEAR(world.Describe(box)->position.x, 5.0f, 1e-5f);
}

TEST_F(PhysicsFixture, TriggerCarriedByAFallingBodyEntersWhereItLandsAndStaysAsleep) {
    Box(glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(10.0f, 1.0f, 10.0f), false, 1);  // floor
    Box(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(2.0f, 1.0f, 2.0f), true, 2);      // goal zone on it
    const BodyId body = Body(glm::vec3(0.0f, 4.0f, 0.0f));
    Box(glm::vec3(0.0f, 4.0f, 0.0f), glm::vec3(0.5f), false, 3, body);
    // Small enough to stay clear of the floor even in the step the box lands and sinks in.
    Box(glm::vec3(0.0f, 4.0f, 0.0f), glm::vec3(0.1f), true, 4, body);
    int enters = 0;
    Events last;
    for (int step = 0; step < 250; ++step) {
        last = StepEvents();
        for (const std::string& e : last) {
            enters += e.starts_with("Enter");
            EXPECT_FALSE(e.starts_with("Exit")) << e << " at step " << step;
        }
    }
    EXPECT_EQ(enters, 2);  // the zone meets the body's solid box and its trigger
    EXPECT_NEAR(world.GetPose(body)->position.y, 0.25f, 0.02f);
    EXPECT_TRUE(world.IsSleeping(body));
    EXPECT_EQ(last, (Events{"Stay 2-3", "Stay 2-4"}));
}

}  // namespace
}  // namespace physics_test
