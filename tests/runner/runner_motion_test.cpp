/*
 * Checks the runner's movement formulas as plain functions, with no engine or scene. Some tests
 * compare against a table of inputs and results; others feed a result back into the function, as
 * the game would step by step, and check where the series ends. Small tolerances absorb float
 * rounding, and exact comparison is kept for values that must come back unchanged.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "runner/runner_motion.h"

TEST(RunnerMotion, ShapeTableFromTallToWide) {
    struct Case {
        float v;
        glm::vec3 scale;
    };
    // The half-way rows are midpoints: at 0.5, x is (1.1 + 2.2237) / 2, about 1.6618, and y is
    // (1.1 + 0.44) / 2 = 0.77. Negating v swaps x and y, while z stays at 0.44.
    const Case cases[] = {
        {-1.0f, {0.44f, 2.2237f, 0.44f}},
        {-0.5f, {0.77f, 1.6618f, 0.44f}},
        {0.0f, {1.1f, 1.1f, 0.44f}},
        {0.5f, {1.6618f, 0.77f, 0.44f}},
        {1.0f, {2.2237f, 0.44f, 0.44f}},
        // Beyond the range the shape saturates.
        {-3.0f, {0.44f, 2.2237f, 0.44f}},
        {7.0f, {2.2237f, 0.44f, 0.44f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 scale = runner::ShapeScale(c.v);
        EXPECT_NEAR(scale.x, c.scale.x, 1e-4f) << c.v;
        EXPECT_NEAR(scale.y, c.scale.y, 1e-4f) << c.v;
        EXPECT_NEAR(scale.z, c.scale.z, 1e-4f) << c.v;
    }
}

TEST(RunnerMotion, LevelSpeedFactorGrowsToOneAtLevelFifteen) {
    // The factor is 0.7 plus 0.02 per level, so level 5 gives 0.8 and level 15 gives 1.0, where it
    // is capped.
    const std::pair<int, float> cases[] = {{0, 0.7f},   {1, 0.72f}, {5, 0.8f},
                                           {14, 0.98f}, {15, 1.0f}, {40, 1.0f}};
    for (auto [level, factor] : cases) EXPECT_NEAR(runner::LevelSpeedFactor(level), factor, 1e-6f) << level;
}

TEST(RunnerMotion, RampEndsJustBelowTheCruisingSpeed) {
    const float cruising = 0.14f;
    float speed = 0.0f;
    float before = 0.0f;
    int steps = 0;
    while (!runner::RampIsOver(speed, cruising)) {
        before = speed;
        speed = runner::RampStep(speed, cruising);
        // Turns a ramp that never ends into a failure instead of a hang.
        ASSERT_LT(++steps, 10000);
    }
    // With cruising at 0.14 the margin lies at 0.13: the speed before the last step is below it,
    // the speed after is not.
    EXPECT_LT(before, cruising - 0.01f) << "the ramp ends at the first step that reaches the margin";
    EXPECT_GE(speed, cruising - 0.01f);
    EXPECT_LT(speed, cruising);
    EXPECT_EQ(runner::RampStep(speed, cruising), speed) << "the ramp never reaches the cruising speed itself";
}

TEST(RunnerMotion, PassGainStopsAtTheCeilingAfterOneOvershoot) {
    const float first = runner::SpeedAfterPass(0.265f, 0.27f, 0.015f);
    // 0.265 is still under the ceiling of 0.27, so the full 0.015 is added and gives 0.28. The
    // second call starts above the ceiling and adds nothing.
    EXPECT_NEAR(first, 0.28f, 1e-6f);
    EXPECT_EQ(runner::SpeedAfterPass(first, 0.27f, 0.015f), first);
}

TEST(RunnerMotion, PassStackCountsUpToSevenUnlessBoosting) {
    int stack = 0;
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 7, 7};
    // The assignment inside the check feeds each result into the next call.
    for (int next : expected) EXPECT_EQ(stack = runner::PassStackAfterPass(stack, false), next);
    EXPECT_EQ(runner::PassStackAfterPass(3, true), 3);
}

TEST(RunnerMotion, TurnCoversTheArcAtTheCurrentSpeed) {
    const float step = 0.02f;
    const float speed = 0.2f;
    for (float offset : {-0.35f, 0.0f, 0.35f}) {
        const float seconds = runner::TurnDuration(offset, speed, step);
        // Seconds divided by the step length is the number of steps, and speed is distance per
        // step, so the product is the arc length. At offset 0 that is 0.9 pi.
        EXPECT_NEAR(seconds / step * speed, (0.9f - 0.1f * offset) * std::numbers::pi_v<float>, 1e-4f);
    }
    // Standing still gives a duration of zero, not a division by zero.
    EXPECT_EQ(runner::TurnDuration(0.0f, 0.0f, step), 0.0f);
}

TEST(RunnerMotion, PushBackIsTwentyStepsAndFivePointTwoFiveUnits) {
    float distance = 0.0f;
    // The counter moves on only after its power is added, so it ends as the index of the first
    // step without power: steps 0 to 19 are summed.
    int steps = 0;
    while (runner::HitPushPower(steps) > 0.0f) distance += runner::HitPushPower(steps++);
    EXPECT_EQ(steps, 20);
    EXPECT_NEAR(distance, 5.25f, 1e-4f);
}

TEST(RunnerMotion, TrailEmitsOnlyAboveTheCruisingSpeed) {
    EXPECT_LT(runner::TrailRate(0.1f, 0.14f), 0.0f);
    // A surplus of 0.1 over cruising gives 20; below cruising the rate goes negative rather than
    // stopping at zero.
    EXPECT_NEAR(runner::TrailRate(0.24f, 0.14f), 20.0f, 1e-4f);
}
