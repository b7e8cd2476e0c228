/*
 * Tests coroutine sequences: when they start, on which frame each kind of wait resumes, and what
 * ends them. Host turns a lambda into a sequence owned by a component, and the fixture supplies
 * the engine, that host and a log. Frames are advanced by hand at 0.02 s each unless a length is
 * passed, so a wait can be checked as an exact number of frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <stdexcept>

#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/test_hooks.h"
#include "engine/sequence_scheduler.h"

using enginetest::HookLog;

namespace {

// Host for sequences written as lambdas in the tests.
class Host : public engine::Component {
public:
    engine::SequenceHandle Run(std::function<engine::Sequence()> body) {
        bodies_.push_back(std::move(body));
        // Calls the stored copy and not the parameter, which is gone once Run returns while the
        // coroutine may still be waiting.
        return StartSequence(bodies_.back()());
    }

private:
    // Kept alive, and in place, for the coroutine: a lambda coroutine refers to its closure.
    std::list<std::function<engine::Sequence()>> bodies_;
};

struct SequenceFixture : ::testing::Test {
    HookLog log;
    engine::Engine engine;
    // Must stay below the engine, because members are initialised in declaration order and this
    // one is created from it.
    Host& host = engine.CreateObject("host").AddComponent<Host>();
};

}  // namespace

TEST_F(SequenceFixture, StartRunsTheBodyUpToTheFirstWait) {
    host.Run([this]() -> engine::Sequence {
        log.Add("a");
        co_await engine::NextFrame();
        log.Add("b");
    });
    // No frame has run yet: the body starts inside Run itself.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a"}));
    engine.Frame();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SequenceFixture, WaitsResumeOnTheRightFrame) {
    struct Case {
        float seconds;
        uint64_t frames;
    };
    // At 50 frames a second; zero and negative waits still take a frame.
    const Case cases[] = {{0.0f, 1}, {-1.0f, 1}, {0.02f, 1}, {0.03f, 2}, {0.1f, 5}, {0.5f, 25}, {1.0f, 50}};
    for (const Case& c : cases) {
        const uint64_t start = engine.FrameCount();
        uint64_t resumedAt = 0;
        host.Run([&, c]() -> engine::Sequence {
            co_await engine::Seconds(c.seconds);
            resumedAt = engine.FrameCount();
        });
        // The limit of 60 lies above the longest wait of 50 frames, so a sequence that never
        // resumes fails the test and does not hang it.
        for (int i = 0; i < 60 && resumedAt == 0; ++i) engine.Frame();
        EXPECT_EQ(resumedAt - start, c.frames) << c.seconds;
    }
}

TEST_F(SequenceFixture, PhysicsStepWaitsResumeOncePerStep) {
    int steps = 0;
    host.Run([&]() -> engine::Sequence {
        for (;;) {
            co_await engine::NextPhysicsStep();
            ++steps;
        }
    });
    // One frame of 0.1 s holds five steps of 0.02, and the wait resumes after each of them, not
    // once for the frame.
    engine.Frame(0.1);
    EXPECT_EQ(steps, 5);
}

TEST_F(SequenceFixture, WaitingForAnotherSequenceResumesWhenItEnds) {
    const engine::SequenceHandle inner = host.Run([this]() -> engine::Sequence {
        co_await engine::Seconds(0.1f);
        log.Add("inner.end");
    });
    host.Run([this, inner]() -> engine::Sequence {
        co_await inner;
        log.Add("outer.after");
        // A sequence can also be awaited directly, without a handle. The temporary closure lives
        // until the whole await expression ends, so it outlasts the nested body's own wait.
        co_await [this]() -> engine::Sequence {
            log.Add("nested.start");
            co_await engine::NextFrame();
            log.Add("nested.end");
        }();
        log.Add("outer.end");
    });
    engine.RunFrames(5);
    // The inner wait ends on frame 5, and within that same frame the outer sequence resumes and
    // the nested one runs to its first wait. Frame 6 then finishes both.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"inner.end", "outer.after", "nested.start"}));
    engine.Frame();
    EXPECT_EQ(log.entries.back(), "outer.end");
}

TEST_F(SequenceFixture, StopByHandleIsImmediateAndASelfStopEndsAtTheNextWait) {
    engine::SequenceHandle other = host.Run([this]() -> engine::Sequence {
        co_await engine::NextFrame();
        log.Add("other.resumed");
    });
    host.StopSequence(other);
    EXPECT_FALSE(engine.Sequences().IsRunning(other));

    engine::SequenceHandle self;
    // The handle is captured by reference because it is assigned only when Run returns. The body
    // reads it after its first wait, when it has been set.
    self = host.Run([this, &self]() -> engine::Sequence {
        co_await engine::NextFrame();
        engine::SequenceHandle copy = self;
        host.StopSequence(copy);
        // Still runs, because a coroutine cannot be torn down while it is executing; the stop
        // takes effect at the next co_await.
        log.Add("self.after-stop");
        co_await engine::NextFrame();
        log.Add("self.never");
    });
    engine.RunFrames(3);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"self.after-stop"}));
    EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceFixture, SequencesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    int ticks = 0;
    auto ticker = [&]() -> engine::Sequence {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    };
    host.Run(ticker);
    engine.RunFrames(2);
    EXPECT_EQ(ticks, 2);
    host.Object().SetActive(false);
    host.Object().SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(ticks, 2) << "a deactivated object's sequences do not come back";

    // The object is active again and accepts new sequences. This run adds the third tick, and
    // destroying the object ends it.
    host.Run(ticker);
    engine.Frame();
    host.Object().Destroy();
    engine.RunFrames(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(engine.Sequences().RunningCount(), 0u);
}

TEST_F(SequenceFixture, StartingOnAnInactiveObjectIsRefused) {
    enginetest::CapturedLog errors;
    errors.Attach(engine);
    host.Object().SetActive(false);
    bool ran = false;
    const engine::SequenceHandle handle = host.Run([&]() -> engine::Sequence {
        ran = true;
        co_return;
    });
    // Run has already called the lambda by the time the start is refused, so this also shows that
    // a sequence body does not begin until it is scheduled.
    EXPECT_FALSE(ran);
    EXPECT_FALSE(handle.IsSet());
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(SequenceFixture, AThrowingSequenceIsLoggedAndEnds) {
    enginetest::CapturedLog errors;
    errors.Attach(engine);
    const engine::SequenceHandle handle = host.Run([]() -> engine::Sequence {
        co_await engine::NextFrame();
        throw std::runtime_error("sequence broke");
    });
    // The exception must not leave the frame loop; it becomes one log line carrying its message.
    engine.RunFrames(2);
    EXPECT_FALSE(engine.Sequences().IsRunning(handle));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("sequence broke"), std::string::npos);
}

TEST_F(SequenceFixture, WaitsForTweensAndSceneLoads) {
    engine.Scenes().Register("Next", [this](engine::Scene&) { log.Add("built"); });
    host.Run([this]() -> engine::Sequence {
        co_await engine.Tweens().LocalMoveY(host.GetTransform(), 1.0f, 0.1f);
        log.Add("tween.done");
        co_await engine.Scenes().Load("Next", engine::LoadMode::Async);
        log.Add("loaded");
    });
    engine.RunFrames(5);
    // The tween covers its 0.1 s in five frames, but sequences run before tweens within a frame,
    // so the end is noticed on the sixth.
    EXPECT_EQ(log.entries, (std::vector<std::string>{}));
    engine.Frame();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"tween.done"}));
    engine.RunFrames(2);
    // The scene is built before the waiting sequence resumes, and the host has to survive the load
    // to log the last entry.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"tween.done", "built", "loaded"}));
}
