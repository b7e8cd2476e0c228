/*
 * Checks the easing curves at fixed points, then drives tweens through a whole engine instead of
 * updating the tween system directly. Time passes only through engine frames of 0.02 s, so a
 * duration is a frame count: 0.5 s is 25 frames. A new tween leaves its target alone until a frame
 * runs, so changes made to the object in between count towards its start value. Where a value
 * part-way is expected, the tween is Linear, so that progress is simply elapsed time over
 * duration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/easing.h"
#include "engine/anim/tween_system.h"
#include "engine/base/random.h"
#include "engine/engine.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene_object.h"

namespace {

struct TweenFixture : ::testing::Test {
    // Members are initialised in the order declared, and the three references below are taken from
    // this engine, so it must stay first. GoogleTest builds a new fixture for each test, so no
    // tween or object carries over.
    engine::Engine engine;
    engine::SceneObject& object = engine.CreateObject("target");
    engine::Transform& transform = object.GetTransform();
    engine::TweenSystem& tweens = engine.Tweens();
};

// A UI-like property the generic tween drives.
class Fader : public engine::Component {
public:
    // The starting 1.0 matters: the generic tween reads it through the getter as its start value.
    float alpha = 1.0f;
};

}  // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the curves being numbered from 0 without gaps and on InOutBack being the last; a
    // curve added after it would not be covered.
    for (int e = 0; e <= static_cast<int>(engine::Ease::InOutBack); ++e) {
        const auto ease = static_cast<engine::Ease>(e);
        EXPECT_NEAR(engine::Evaluate(ease, 0.0f), 0.0f, 1e-3f) << e;
        EXPECT_NEAR(engine::Evaluate(ease, 1.0f), 1.0f, 1e-3f) << e;
    }
    struct Case {
        engine::Ease ease;
        float t;
        float value;
    };
    // Points inside the range tell apart curves that share both ends. InOutCubic at 0.25 is 4 *
    // 0.25^3 = 0.0625, and its mirror at 0.75 is 1 - 0.0625 = 0.9375. OutBack at 0.7 exceeds 1, so
    // results must not be clamped to the range 0 to 1.
    const Case cases[] = {
        {engine::Ease::Linear, 0.3f, 0.3f},         {engine::Ease::InQuad, 0.5f, 0.25f},
        {engine::Ease::OutQuad, 0.5f, 0.75f},       {engine::Ease::InOutSine, 0.5f, 0.5f},
        {engine::Ease::InOutSine, 0.25f, 0.1464f},  {engine::Ease::OutQuart, 0.5f, 0.9375f},
        {engine::Ease::OutCirc, 0.5f, 0.8660f},     {engine::Ease::InCirc, 0.5f, 0.1340f},
        {engine::Ease::OutExpo, 0.5f, 0.96875f},    {engine::Ease::InOutCubic, 0.25f, 0.0625f},
        {engine::Ease::InOutCubic, 0.75f, 0.9375f}, {engine::Ease::OutBack, 0.7f, 1.0802f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.value, 1e-3f) << static_cast<int>(c.ease);
    EXPECT_EQ(engine::DEFAULT_EASE, engine::Ease::OutQuad);
}

TEST_F(TweenFixture, StartValueIsCapturedAtTheFirstUpdate) {
    // The floating items: the tween is made on activation, the item is placed right after.
    transform.SetLocalPosition({0.0f, 0.75f, 0.0f});
    tweens.LocalMoveY(transform, 0.85f, 0.5f).SetEase(engine::Ease::Linear);
    transform.SetLocalPosition({3.0f, 0.8f, 0.0f});
    engine.Frame();
    // The first frame both captures 0.8 and advances one step: 0.8 + 0.05 * 0.04 = 0.802. A start
    // captured at creation would give 0.75 + 0.1 * 0.04 = 0.754 instead.
    EXPECT_NEAR(transform.LocalPosition().y, 0.8f + 0.05f * (0.02f / 0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(transform.LocalPosition().x, 3.0f) << "an axis tween leaves the other axes alone";
    engine.RunFrames(24);
    EXPECT_NEAR(transform.LocalPosition().y, 0.85f, 1e-5f);
    // With the 24 frames above, 25 have run, exactly the 0.5 s duration, and the finished tween
    // must leave the active count in that same frame.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, ZeroDurationSnapsAtTheFirstUpdateNotAtCreation) {
    int completed = 0;
    tweens.Scale(transform, {2.0f, 2.0f, 2.0f}, 0.0f).OnComplete([&] { ++completed; });
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    engine.Frame();
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(completed, 1);
    // A further frame shows that a finished tween does not report completion again.
    engine.Frame();
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, DelayPostponesTheCapture) {
    tweens.LocalMove(transform, {1.0f, 0.0f, 0.0f}, 0.1f).SetDelay(0.1f).SetEase(engine::Ease::Linear);
    // Four frames cover 0.08 s of the 0.1 s delay, so the item is still free to be moved before
    // the start value is read.
    engine.RunFrames(4);
    transform.SetLocalPosition({0.5f, 0.0f, 0.0f});
    engine.Frame();
    EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-5f) << "the delay ends exactly here";
    engine.Frame();
    // One step into the move is 0.02 / 0.1 = 0.2 of the way from the captured 0.5 to 1.0, hence
    // 0.6. A start captured before the delay would have been 0.
    EXPECT_NEAR(transform.LocalPosition().x, 0.6f, 1e-5f);
}

TEST_F(TweenFixture, BeyondThreeSixtyTurnsThroughTheWholeDifference) {
    // The character's turn-back: yaw + 420 degrees.
    const auto totalTurn = [&](engine::RotateMode mode) {
        // The lambda runs twice on the same object. Without this reset the second run would begin
        // at the 60 degrees where the first ended, and the shortest way would be no turn at all.
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        tweens.LocalRotate(transform, {0.0f, 420.0f, 0.0f}, 0.5f, mode).SetEase(engine::Ease::Linear);
        float turned = 0.0f;
        glm::vec3 previous = transform.Forward();
        for (int i = 0; i < 25; ++i) {
            engine.Frame();
            const glm::vec3 now = transform.Forward();
            // Adds up the angle between successive forward vectors, since the final rotation alone
            // cannot show how many turns were made. This works while a step stays under 180
            // degrees; here it is at most 420 / 25 = 16.8. The clamp keeps a dot product rounded
            // just past 1 from making acos return NaN.
            turned += glm::degrees(std::acos(std::clamp(glm::dot(previous, now), -1.0f, 1.0f)));
            previous = now;
        }
        // Both modes end in the same pose, 420 - 360 = 60 degrees; only the path differs.
        EXPECT_NEAR(engine::QuatToEuler(transform.LocalRotation()).y, 60.0f, 1e-2f);
        return turned;
    };
    EXPECT_NEAR(totalTurn(engine::RotateMode::Beyond360), 420.0f, 0.5f);
    EXPECT_NEAR(totalTurn(engine::RotateMode::Shortest), 60.0f, 0.5f);
}

TEST_F(TweenFixture, DiesSilentlyWithItsTarget) {
    int completed = 0;
    const engine::TweenHandle handle =
        tweens.LocalMove(transform, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completed; });
    engine.Frame();
    object.Destroy();
    // Sixty frames are 1.2 s, longer than the tween's 1 s, so a tween that outlived its target
    // would have completed by now and raised the count.
    engine.RunFrames(60);
    EXPECT_FALSE(tweens.IsActive(handle));
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenFixture, KillStopsAndKillWithCompleteJumpsToTheEnd) {
    int completed = 0;
    const engine::TweenHandle stopped =
        tweens.LocalMove(transform, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completed; });
    engine.Frame();
    const float x = transform.LocalPosition().x;
    tweens.Kill(stopped);
    engine.Frame();
    // Exact equality is meant: a plain kill leaves the value where the last frame put it, neither
    // restoring the start nor jumping to the end.
    EXPECT_EQ(transform.LocalPosition().x, x);
    EXPECT_EQ(completed, 0);

    const engine::TweenHandle finished =
        tweens.Scale(transform, {3.0f, 3.0f, 3.0f}, 1.0f).OnComplete([&] { ++completed; });
    // No frame has run since this tween was made, so completing has to work before any start value
    // was captured, and both the final scale and the callback must arrive within this call.
    tweens.Kill(finished, true);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(3.0f));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, TheNewestOfTwoTweensOnOnePropertyWins) {
    tweens.Scale(transform, {5.0f, 5.0f, 5.0f}, 1.0f);
    tweens.Scale(transform, {2.0f, 2.0f, 2.0f}, 0.0f);
    // This pair runs the other way round from the scales: the snap to 4 comes first and the slow
    // tween second. The second must capture 4, not the original height, so one step gives 4 - 3 *
    // 0.02 = 3.94.
    tweens.LocalMoveY(transform, 4.0f, 0.0f);
    tweens.LocalMoveY(transform, 1.0f, 1.0f).SetEase(engine::Ease::Linear);
    engine.Frame();
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
    EXPECT_NEAR(transform.LocalPosition().y, 4.0f - 3.0f * 0.02f, 1e-5f)
        << "captured after the snap before it";
}

TEST_F(TweenFixture, GenericTweenDrivesAComponentProperty) {
    Fader& fader = object.AddComponent<Fader>();
    int completed = 0;
    tweens
        .To(
            fader, [](Fader& f) { return f.alpha; }, [](Fader& f, float a) { f.alpha = a; }, 0.0f, 0.4f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([&] { ++completed; });
    engine.RunFrames(10);
    EXPECT_NEAR(fader.alpha, 0.5f, 1e-5f);
    engine.RunFrames(10);
    // The midpoint is compared with a tolerance, but the end exactly: the last step must write the
    // end value itself.
    EXPECT_EQ(fader.alpha, 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, ShakeStaysWithinStrengthAndEndsWhereItStarted) {
    // A fixed seed makes the shake the same on each run, so the bounds below cannot fail by
    // chance.
    engine::Random::Seed(3);
    transform.SetLocalPosition({10.0f, 20.0f, 0.0f});
    tweens.ShakeLocalPosition(transform, 0.2f, glm::vec3(3.0f, 3.0f, 0.0f), 10, 90.0f, false, true);
    float largest = 0.0f;
    bool moved = false;
    // Ten frames are the whole 0.2 s, so the last pass already sees the object back at its start.
    for (int i = 0; i < 10; ++i) {
        engine.Frame();
        const glm::vec3 offset = transform.LocalPosition() - glm::vec3(10.0f, 20.0f, 0.0f);
        largest = std::max(largest, glm::length(offset));
        moved |= glm::length(offset) > 0.1f;
        EXPECT_EQ(offset.z, 0.0f) << "a flat strength keeps the shake in its plane";
    }
    EXPECT_TRUE(moved);
    // The limit applies to the length of the offset, not to each axis: 3 on both axes at once
    // would be about 4.24 and fail.
    EXPECT_LE(largest, 3.0f + 1e-4f);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, WorldMoveUnderAMovedParent) {
    engine::SceneObject& parent = engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({100.0f, 0.0f, 0.0f});
    transform.SetParent(&parent.GetTransform(), false);
    tweens.Move(transform, {0.0f, 0.0f, 0.0f}, 0.0f);
    engine.Frame();
    // The world target 0 lies 100 to the left of the parent, so the local position has to become
    // -100.
    EXPECT_NEAR(transform.LocalPosition().x, -100.0f, 1e-4f);
}
