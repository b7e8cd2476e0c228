/*
 * Pins down the enter, stay and exit calls that overlapping box volumes send while the simulation
 * steps. Tests place boxes, move, scale, deactivate or destroy them, run some steps and read the
 * logs attached to the objects; a change reaches the logs only through a step. Sizes are full edge
 * lengths, so a box of size 2 reaches 1 unit from its centre. The last test works without the
 * fixture and takes engine, objects and stages down in different orders.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/world/box_volume.h"
#include "engine/world/physics_body.h"
#include "world_fixture.h"

using engine::SceneObject;
using worldtest::TriggerLog;

namespace {

class WorldTriggers : public worldtest::WorldFixture {};

// Fails in its enter handler, so that a test can see whether the other components still get the
// event.
class ThrowingTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Component&) override { throw std::runtime_error("handler broke"); }
};

}  // namespace

TEST_F(WorldTriggers, EnterOnceStayEveryStepExitOnceAndEnterAgain) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, glm::vec3(2.0f), /*trigger=*/true);
    SceneObject& runner = DrivenBody("Runner", {0, 0, -5});
    auto& gateLog = gate.AddComponent<TriggerLog>();
    auto& runnerLog = runner.AddComponent<TriggerLog>();
    Steps(2);
    EXPECT_TRUE(gateLog.calls.empty());

    runner.GetTransform().SetLocalPosition({0, 0, 0});
    // Four steps of overlap give one enter and three stays: the step that reports the enter sends
    // no stay.
    Steps(4);
    EXPECT_EQ(gateLog.calls,
              (std::vector<std::string>{"enter:Runner", "stay:Runner", "stay:Runner", "stay:Runner"}));
    EXPECT_EQ(runnerLog.calls,
              (std::vector<std::string>{"enter:Gate", "stay:Gate", "stay:Gate", "stay:Gate"}));

    runner.GetTransform().SetLocalPosition({0, 0, 5});
    // More steps than needed, to show that the exit comes once and nothing follows it.
    Steps(3);
    EXPECT_EQ(gateLog.Count("exit"), 1);
    EXPECT_EQ(gateLog.calls.back(), "exit:Runner");
    EXPECT_EQ(runnerLog.calls.back(), "exit:Gate");

    runner.GetTransform().SetLocalPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(gateLog.Count("enter"), 2);
    EXPECT_EQ(runnerLog.calls.back(), "enter:Gate");
}

TEST_F(WorldTriggers, ReportOnlyWhenOneSideHasABody) {
    struct Case {
        const char* name;
        bool triggerHasBody;
        bool otherHasBody;
        bool otherIsTrigger;
        bool reported;
    };
    // A pair is reported as soon as either side has a body; being a trigger on both sides does not
    // replace one.
    const Case cases[] = {
        {"no body", false, false, false, false},
        {"two triggers without body", false, false, true, false},
        {"body on the other side", false, true, false, true},
        {"body on the trigger", true, false, false, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SceneObject& trigger = Box("Trigger", {x, 0, 0}, glm::vec3(1.0f), true);
        // Boxes of size 1 set 0.5 apart overlap by half, so only the bodies decide the outcome.
        SceneObject& other = Box("Other", {x + 0.5f, 0, 0}, glm::vec3(1.0f), c.otherIsTrigger);
        // A kinematic body is not moved by forces, so the overlap lasts through both steps.
        if (c.triggerHasBody) trigger.AddComponent<engine::PhysicsBody>().SetKinematic(true);
        if (c.otherHasBody) other.AddComponent<engine::PhysicsBody>().SetKinematic(true);
        auto& log = trigger.AddComponent<TriggerLog>();
        Steps(2);
        EXPECT_EQ(log.Count("enter") == 1, c.reported) << c.name;
        // Earlier boxes stay in the world, so each case gets its own place at x = 0, 10, 20 or 30.
        x += 10.0f;
    }
}

TEST_F(WorldTriggers, VolumeFollowsItsObjectsScale) {
    SceneObject& pickup = Box("Pickup", {0, 0, 0}, glm::vec3(1.0f), true);
    DrivenBody("Runner", {2.0f, 0, 0});
    auto& log = pickup.AddComponent<TriggerLog>();
    Steps(2);
    EXPECT_TRUE(log.calls.empty());

    // Half the box reaches x = 2.5 at scale 5, over the runner's near face at x = 1.5.
    pickup.GetTransform().SetLocalScale(glm::vec3(5.0f));
    Steps(1);
    EXPECT_EQ(log.calls, std::vector<std::string>{"enter:Runner"});

    // At scale 1 the box ends at x = 0.5 again, short of the runner's face at 1.5.
    pickup.GetTransform().SetLocalScale(glm::vec3(1.0f));
    Steps(1);
    EXPECT_EQ(log.calls.back(), "exit:Runner");
}

TEST_F(WorldTriggers, ScaleOfAParentReachesAChildVolume) {
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& child = root.CreateChild("Zone");
    child.AddComponent<engine::BoxVolume>(glm::vec3(1.0f), glm::vec3(0.0f), true);
    auto& log = child.AddComponent<TriggerLog>();
    DrivenBody("Runner", {3.0f, 0, 0});
    Steps(1);
    // The zone's own scale stays 1. Through the root its half size grows from 0.5 to 3.5, past the
    // runner's near face at x = 2.5.
    root.GetTransform().SetLocalScale(glm::vec3(7.0f));
    Steps(1);
    EXPECT_EQ(log.Count("enter"), 1);
}

TEST_F(WorldTriggers, AChildShapeOfABodyReportsToItsObjectAndTheBodysObject) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, glm::vec3(2.0f), true);
    auto& gateLog = gate.AddComponent<TriggerLog>();
    SceneObject& player = engine.CreateObject("Player");
    player.GetTransform().SetLocalPosition({0, 0, -5});
    player.AddComponent<engine::PhysicsBody>().SetKinematic(true);
    auto& playerLog = player.AddComponent<TriggerLog>();
    SceneObject& shape = player.CreateChild("Shape");
    // The volume sits on the child while the body is on the parent, which makes the box a shape of
    // the player's body.
    shape.AddComponent<engine::BoxVolume>();
    auto& shapeLog = shape.AddComponent<TriggerLog>();
    Steps(1);
    player.GetTransform().SetLocalPosition({0, 0, 0});
    Steps(1);
    // The gate hears one enter, named after the object with the volume and not after the body's
    // object; on the other side both objects are told.
    EXPECT_EQ(gateLog.calls, std::vector<std::string>{"enter:Shape"});
    EXPECT_EQ(shapeLog.calls, std::vector<std::string>{"enter:Gate"});
    EXPECT_EQ(playerLog.calls, std::vector<std::string>{"enter:Gate"});
}

TEST_F(WorldTriggers, EveryComponentOfBothObjectsHearsItAndAThrowingHandlerIsLogged) {
    std::vector<std::string> errors;
    engine.SetLogHandler([&](std::string_view, std::string_view message) { errors.emplace_back(message); });
    SceneObject& gate = Box("Gate", {0, 0, 0}, glm::vec3(2.0f), true);
    // Added ahead of the two logs, so an exception that cut the round short would show as missing
    // calls on this object.
    gate.AddComponent<ThrowingTrigger>();
    auto& first = gate.AddComponent<TriggerLog>();
    auto& second = gate.AddComponent<TriggerLog>();
    SceneObject& runner = DrivenBody("Runner", {0, 0, 0});
    auto& runnerLog = runner.AddComponent<TriggerLog>();
    Steps(2);
    EXPECT_EQ(first.Count("enter"), 1);
    EXPECT_EQ(second.Count("enter"), 1);
    EXPECT_EQ(runnerLog.Count("enter"), 1);
    EXPECT_EQ(runnerLog.Count("stay"), 1);
    // Asserted rather than expected, because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("handler broke"), std::string::npos);
}

TEST_F(WorldTriggers, DeactivatingASideReportsExitAndDestroyingOneReportsNothing) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, glm::vec3(2.0f), true);
    auto& gateLog = gate.AddComponent<TriggerLog>();
    SceneObject& runner = DrivenBody("Runner", {0, 0, 0});
    SceneObject& ghost = DrivenBody("Ghost", {0.2f, 0, 0});
    Steps(2);
    ASSERT_EQ(gateLog.Count("enter"), 2);

    runner.SetActive(false);
    ghost.Destroy();
    Steps(2);
    // Both left the gate, yet only the deactivated runner gives an exit; the destroyed ghost
    // leaves silently.
    EXPECT_EQ(gateLog.Count("exit"), 1);
    EXPECT_EQ(gateLog.calls.back(), "exit:Runner");
    // Deactivating takes a body out of the simulation just as destroying does, and the gate has
    // none of its own.
    EXPECT_EQ(engine::WorldContext::Find(engine)->Physics().BodyCount(), 0u);

    runner.SetActive(true);
    Steps(1);
    // Coming back while still inside counts as a new enter: two from the start plus this one.
    EXPECT_EQ(gateLog.Count("enter"), 3);
}

TEST_F(WorldTriggers, RemovingOnlyTheBodyComponentEndsTheReports) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, glm::vec3(2.0f), true);
    auto& gateLog = gate.AddComponent<TriggerLog>();
    SceneObject& runner = DrivenBody("Runner", {0, 0, 0});
    Steps(2);
    // The runner's volume stays inside the gate, but without a body on either side the pair no
    // longer qualifies, so one exit ends it.
    engine.Destroy(*runner.GetComponent<engine::PhysicsBody>());
    Steps(2);
    EXPECT_EQ(gateLog.Count("exit"), 1);
    const int calls = static_cast<int>(gateLog.calls.size());
    Steps(2);
    EXPECT_EQ(static_cast<int>(gateLog.calls.size()), calls);
}

// Nothing is compared here: the test passes if no order crashes. Order 0 destroys the shape before
// its body, order 1 destroys the parent with its child, and order 2 drops the stages while the
// objects still live.
TEST(WorldTeardown, ObjectsAndStagesGoInAnyOrder) {
    for (int order = 0; order < 3; ++order) {
        auto engine = std::make_unique<engine::Engine>();
        auto stages = engine::InstallWorldStages(*engine, nullptr);
        SceneObject& parent = engine->CreateObject("Parent");
        parent.AddComponent<engine::PhysicsBody>();
        SceneObject& child = parent.CreateChild("Child");
        child.AddComponent<engine::BoxVolume>();
        SceneObject& floor = engine->CreateObject("Floor");
        floor.AddComponent<engine::BoxVolume>(glm::vec3(1.0f), glm::vec3(0.0f), true);
        engine->RunFrames(2);
        if (order == 0) {
            child.Destroy();
            engine->Frame();
            parent.Destroy();
        } else if (order == 1) {
            parent.Destroy();
        } else {
            stages.reset();
            engine->Frame();
        }
        // Frames after the removal give leftover references a chance to be used.
        engine->RunFrames(2);
        engine.reset();
        // In order 2 the stages are already gone and this does nothing; in the others they outlive
        // the engine.
        stages.reset();
    }
}
