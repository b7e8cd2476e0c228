/*
 * Checks the ranges and repeatability of a random generator whose state is shared by all callers,
 * which is why each test seeds it first.
 */
#include <gtest/gtest.h>

#include "engine/base/random.h"

using engine::Random;

TEST(Random, IntegerRangeExcludesUpperBoundAndEqualBoundsGiveLower) {
    Random::Seed(7);
    EXPECT_EQ(Random::Range(3, 3), 3);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        sawLow |= value == 0;
    }
    EXPECT_TRUE(sawLow);
}

TEST(Random, FloatRangeStaysInsideClosedBounds) {
    Random::Seed(7);
    for (int i = 0; i < 2000; ++i) {
        const float value = Random::Range(0.5f, 1.5f);
        ASSERT_GE(value, 0.5f);
        ASSERT_LE(value, 1.5f);
    }
}

TEST(Random, SameSeedSameSequence) {
    Random::Seed(42);
    const int first = Random::Range(0, 1000000);
    const float second = Random::Value();
    // Seeding again restarts the sequence, so the integer and the float must be drawn in the same
    // order as before.
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), first);
    EXPECT_EQ(Random::Value(), second);
}
