/*
 * Pins down what one engine frame does and in which order, and how the clock turns elapsed time
 * into physics steps. Frame stages, component hooks, sequences and a tween write into one shared
 * HookLog, so their entries show how the phases interleave. Most order tests run one frame first
 * to get start-up out of the way, clear the log and then compare the next frames exactly. The log
 * is declared before the engine, so it outlives the components that write to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/tween_system.h"
#include "engine/base/random.h"
#include "engine/engine.h"
#include "engine/loop/frame_stage.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/test_hooks.h"

using enginetest::HookLog;
using enginetest::Recorder;

namespace {

// Records every stage of the frame it is plugged into.
class RecordingStage : public engine::FrameStage {
public:
    explicit RecordingStage(HookLog& log) : log_(log) {}
    void OnInput(engine::Engine&) override { log_.Add("input"); }
    void OnPhysicsWorldStep(engine::Engine&, float) override { log_.Add("world"); }
    void OnTriggerDispatch(engine::Engine&) override { log_.Add("triggers"); }
    void OnRender(engine::Engine&) override { log_.Add("render"); }
    void OnAfterFrame(engine::Engine&) override { log_.Add("after"); }

private:
    // Shared with the components under test; separate logs could not show the order between stages
    // and hooks.
    HookLog& log_;
};

// Logs the sequence and tween slots of the frame.
class SlotProbe : public engine::Component {
public:
    explicit SlotProbe(HookLog& log) : log_(log) {}
    float value = 0.0f;
    // The tween lasts 10 seconds, or 500 frames of 0.02, so it is still running and logging in the
    // few frames these tests look at.
    void OnFirstActive() override {
        StartSequence(OnSteps());
        StartSequence(OnFrames());
        GetEngine()
            .Tweens()
            .To<SlotProbe, float>(
                *this, [](SlotProbe& p) { return p.value; },
                [](SlotProbe& p, float v) {
                    p.value = v;
                    p.log_.Add("tween");
                },
                1.0f, 10.0f)
            .SetEase(engine::Ease::Linear);
    }
    void OnDestroyed() override { log_.Add("destroyed"); }

private:
    // Loops without end, so it leaves one entry per physics step until its object goes away. The
    // entry falls after the trigger dispatch of that step.
    engine::Sequence OnSteps() {
        for (;;) {
            co_await engine::NextPhysicsStep();
            log_.Add("step-sequence");
        }
    }
    // Resumes once per frame, between the components' frame hook and the tweens.
    engine::Sequence OnFrames() {
        for (;;) {
            co_await engine::NextFrame();
            log_.Add("frame-sequence");
        }
    }
    HookLog& log_;
};

// A little scene whose motion depends on the random generator, for determinism checks.
class Wanderer : public engine::Component {
public:
    void OnFirstActive() override { StartSequence(Wander()); }
    void OnPhysicsStep() override {
        // Adds to whatever position the tween last set, so the result also depends on the order of
        // steps and tweens within a frame.
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(0.01f, 0.0f, 0.0f));
    }

private:
    // The wait of at most 0.3 s can be shorter than the move of up to 0.5 s, so a new tween may
    // start while an earlier one still runs on the same transform. That makes the path sensitive
    // to update order as well as to the random draws.
    engine::Sequence Wander() {
        for (;;) {
            const glm::vec3 target = engine::Random::InsideUnitSphere() * 5.0f;
            GetEngine().Tweens().LocalMove(GetTransform(), target, engine::Random::Range(0.1f, 0.5f));
            co_await engine::Seconds(engine::Random::Range(0.0f, 0.3f));
        }
    }
};

std::vector<glm::vec3> RunWanderers(uint64_t seed, int frames) {
    // The generator is reached through static calls and does not belong to an engine, so it is
    // seeded before anything can draw from it; otherwise a second run would carry on from the
    // state the first one left.
    engine::Random::Seed(seed);
    engine::Engine engine;
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 5; ++i) {
        objects.push_back(&engine.CreateObject("w"));
        objects.back()->AddComponent<Wanderer>();
    }
    engine.RunFrames(frames);
    std::vector<glm::vec3> positions;
    // Positions are copied out as values because the objects die with the engine when this
    // function returns.
    for (engine::SceneObject* object : objects) positions.push_back(object->GetTransform().LocalPosition());
    return positions;
}

}  // namespace

TEST(FrameLoop, RunsThePhasesInOrder) {
    HookLog log;
    engine::Engine engine;
    RecordingStage stage(log);
    engine.AddStage(stage);
    engine::SceneObject& object = engine.CreateObject("o");
    object.AddComponent<Recorder>(log, "r", true);
    object.AddComponent<SlotProbe>(log);
    engine.Frame();
    log.entries.clear();
    engine.Frame();
    // A headless frame lasts exactly one physics step, so the step, world, trigger and
    // step-sequence entries appear once.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"input", "r.step", "world", "triggers", "step-sequence", "r.frame",
                                        "frame-sequence", "tween", "r.late", "render", "after"}));
}

TEST(FrameLoop, APausedFrameRunsOnlyInputRenderAndAfterFrameAndGameTimeStands) {
    HookLog log;
    engine::Engine engine;
    RecordingStage stage(log);
    engine.AddStage(stage);
    engine::SceneObject& object = engine.CreateObject("o");
    object.AddComponent<Recorder>(log, "r", true);
    object.AddComponent<SlotProbe>(log);
    engine.Frame();
    const double time = engine.Time();
    const uint64_t steps = engine.PhysicsStepCount();
    const double running = engine.RunningTime();
    engine.SetApplicationPaused(true);
    // Cleared after the pause call, so that the entry from the pause hook does not end up among
    // the frames being compared.
    log.entries.clear();
    engine.RunFrames(3);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"input", "render", "after", "input", "render", "after",
                                                     "input", "render", "after"}));
    EXPECT_EQ(engine.Time(), time);
    EXPECT_EQ(engine.PhysicsStepCount(), steps);
    // One frame before the pause plus three during it: paused frames count, and running time goes
    // on, while game time and physics steps stand still.
    EXPECT_EQ(engine.FrameCount(), 4u);
    EXPECT_NEAR(engine.RunningTime() - running, 3 * engine.HeadlessFrameTime(), 1e-9);

    engine.SetApplicationPaused(false);
    engine.SetRenderingSuspended(true);
    log.entries.clear();
    engine.Frame();
    // Suspending rendering drops just the "render" entry; the simulation runs as usual.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"input", "r.step", "world", "triggers", "step-sequence", "r.frame",
                                        "frame-sequence", "tween", "r.late", "after"}));
    // Game time moves by a single frame, so the three paused frames are not caught up afterwards.
    EXPECT_NEAR(engine.Time(), time + engine.HeadlessFrameTime(), 1e-9);
}

TEST(FrameLoop, DestroyRequestedInAPhaseCompletesBeforeTheNextPhase) {
    HookLog log;
    engine::Engine engine;
    struct DestroyInStep : engine::FrameStage {
        engine::SceneObject* victim = nullptr;
        void OnPhysicsWorldStep(engine::Engine&, float) override {
            // The victim is forgotten after the request, so Destroy is called once even if the
            // world steps again.
            if (victim != nullptr) victim->Destroy();
            victim = nullptr;
        }
    } stage;
    engine.AddStage(stage);
    engine::SceneObject& object = engine.CreateObject("o");
    object.AddComponent<Recorder>(log, "r", true);
    object.AddComponent<SlotProbe>(log);
    engine.Frame();
    log.entries.clear();
    stage.victim = &object;
    engine.Frame();
    // The step hook comes before the world step and still runs. The destroy hooks follow at once,
    // and the trigger, sequence, frame and tween entries are missing.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.step", "r.deactivated", "r.destroyed", "destroyed"}))
        << "nothing of the object runs after the phase that destroyed it";
}

TEST(FrameLoop, HeadlessFramesAreFixedAndStepOncePerFrame) {
    engine::Engine engine;
    for (int i = 0; i < 500; ++i) {
        engine.Frame();
        // Checked on every frame, since a rounding error building up in the clock would show as a
        // frame with no step or with two.
        ASSERT_EQ(engine.PhysicsStepCount(), static_cast<uint64_t>(i + 1)) << "frame " << i;
    }
    EXPECT_NEAR(engine.Time(), 10.0, 1e-9);
    EXPECT_FLOAT_EQ(engine.DeltaTime(), 0.02f);
    EXPECT_EQ(engine.FrameCount(), 500u);
}

TEST(FrameLoop, ALongStallAdvancesAtMostAThirdOfASecond) {
    struct Case {
        double stall;
        double fixedStep;
        int cap;
        double expectedDelta;
        uint64_t expectedSteps;
    };
    // First case: a third of a second holds 16 whole steps of 0.02, under the cap of 17. Second:
    // 0.05 is below the limit and gives 2 steps. Third: 66 steps of 0.005 would fit, but the cap
    // stops at 20.
    const Case cases[] = {
        {5.0, 0.02, 17, 1.0 / 3.0, 16},
        {0.05, 0.02, 17, 0.05, 2},
        {5.0, 0.005, 20, 1.0 / 3.0, 20},
    };
    for (const Case& c : cases) {
        engine::EngineSettings settings;
        settings.headless = false;
        settings.clock.fixedDeltaTime = c.fixedStep;
        settings.clock.maxPhysicsStepsPerFrame = c.cap;
        engine::Engine engine(settings);
        engine.Frame(c.stall);
        EXPECT_NEAR(engine.DeltaTime(), c.expectedDelta, 1e-6) << c.stall;
        // The step cap does not hold back game time: in the third case only 0.1 s is simulated,
        // yet the clock moves on by a third of a second. Unscaled time takes the full stall.
        EXPECT_NEAR(engine.Time(), c.expectedDelta, 1e-6);
        EXPECT_NEAR(engine.UnscaledTime(), c.stall, 1e-9);
        EXPECT_EQ(engine.PhysicsStepCount(), c.expectedSteps) << c.stall << " " << c.fixedStep;
    }
}

TEST(FrameLoop, TimeScaleScalesGameTimeAndSteps) {
    engine::Engine engine;
    engine.SetTimeScale(0.0f);
    engine.RunFrames(10);
    EXPECT_EQ(engine.PhysicsStepCount(), 0u);
    EXPECT_DOUBLE_EQ(engine.Time(), 0.0);
    EXPECT_NEAR(engine.UnscaledTime(), 0.2, 1e-9);
    engine.SetTimeScale(2.0f);
    engine.RunFrames(10);
    // Ten frames at double speed make 0.4 s of game time, which is 20 steps of 0.02: scaling
    // changes the number of steps, not their length.
    EXPECT_EQ(engine.PhysicsStepCount(), 20u);
    EXPECT_NEAR(engine.Time(), 0.4, 1e-9);
}

TEST(FrameLoop, SameSeedGivesTheSameRun) {
    const auto first = RunWanderers(11, 300);
    const auto second = RunWanderers(11, 300);
    const auto other = RunWanderers(12, 300);
    // Exact equality is intended, as a tolerance would hide small differences in order. The other
    // seed shows that the draws do affect the motion.
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST(FrameLoop, PauseAndQuitReachActiveComponents) {
    HookLog log;
    engine::Engine engine;
    engine.CreateObject("on").AddComponent<Recorder>(log, "on");
    engine::SceneObject& off = engine.CreateObject("off");
    off.AddComponent<Recorder>(log, "off");
    off.SetActive(false);
    log.entries.clear();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.NotifyApplicationQuit();
    engine.NotifyApplicationQuit();
    // Repeating the same pause state or the quit notice adds no second entry, and the inactive
    // object hears nothing.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"on.paused", "on.resumed", "on.quit"}));
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(FrameLoop, CurrentEngineIsTheOneRunning) {
    engine::Engine engine;
    // The engine is current as soon as it is constructed, before any frame has run.
    EXPECT_EQ(&engine::Engine::Current(), &engine);
    EXPECT_TRUE(engine::Engine::HasCurrent());
}
