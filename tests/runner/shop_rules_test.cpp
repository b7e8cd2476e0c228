/*
 * Checks the shop's decisions as plain functions, apart from its UI: which skins can still be won,
 * what is affordable, how cells are layered, how the roulette is timed and when a drag turns the
 * page. Ownership is passed in as a callable, so a set of numbers stands for the player's
 * progress. Most cases sit on a boundary, where a changed comparison would show first.
 */
#include <set>

#include <gtest/gtest.h>

#include "runner/shop/page_math.h"
#include "runner/shop/roulette_schedule.h"
#include "runner/shop/shop_rules.h"

using namespace runner::shop;

TEST(ShopRules, UnownedSkinsOfPageInSlotOrderAndNothingWhenAllOwned) {
    std::set<int> owned{0, 2, 3, 4, 5, 6, 7};
    auto owns = [&](int skin) { return owned.count(skin) > 0; };
    // Slots 1 and 8 are the gaps in the owned set, listed in slot order. Page 1 covers skins 9 to
    // 17, none of them owned, hence nine.
    EXPECT_EQ(UnownedSkinsOfPage(0, owns), (std::vector<int>{1, 8}));
    EXPECT_EQ(UnownedSkinsOfPage(1, owns)->size(), 9u);

    owned.insert({1, 8});
    // A fully owned page gives no value at all, rather than an empty list.
    EXPECT_FALSE(UnownedSkinsOfPage(0, owns).has_value());
    EXPECT_TRUE(UnownedSkinsOfPage(1, owns).has_value());
}

TEST(ShopRules, PriceEqualToTheBalanceSuffices) {
    EXPECT_TRUE(CanAfford(300.0f, 300));
    EXPECT_FALSE(CanAfford(300.0f, 299));
    EXPECT_EQ(BuyButtonTint(300.0f, 300), BUY_AFFORDABLE_TINT);
    EXPECT_EQ(BuyButtonTint(300.0f, 10), BUY_SHORT_TINT);
}

TEST(ShopRules, CellsOfOneRowOrColumnNeverShareADepth) {
    for (int a = 0; a < SLOTS_PER_PAGE; ++a) {
        for (int b = a + 1; b < SLOTS_PER_PAGE; ++b) {
            // a / 3 is the row and a % 3 the column. Pairs that differ in both, such as 0 and 4,
            // are skipped because they may share a depth.
            if (a / 3 != b / 3 && a % 3 != b % 3) continue;
            EXPECT_NE(SlotDepthOffset(a), SlotDepthOffset(b)) << a << " " << b;
        }
    }
    EXPECT_FLOAT_EQ(SlotDepthOffset(3), 1200.0f - 900.0f);
    // Depth depends on the place within the page: slot 11 is 11 - 9 = 2 on the second page.
    EXPECT_FLOAT_EQ(SlotDepthOffset(11), SlotDepthOffset(2));
}

TEST(ShopRules, PlainNumbers) {
    EXPECT_EQ(PlainNumber(300.0f), "300");
    EXPECT_EQ(PlainNumber(12.5f), "12.5");
    EXPECT_EQ(PlainNumber(0.0f), "0");
    // Default stream formatting would write this as 1e+07; a price must show its digits.
    EXPECT_EQ(PlainNumber(1.0e7f), "10000000");
}

TEST(RouletteSchedule, SingleUnownedSkinPopsAtOnce) {
    const auto steps = RouletteSchedule(1, 0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].isLast);
}

TEST(RouletteSchedule, FourCellsTargetThirdTakesTenSlowingWaits) {
    const auto steps = RouletteSchedule(4, 2);
    // Two laps of four, two more cells to reach position 2, and the final pop: 8 + 2 + 1 = 11
    // steps, ten of them with a wait.
    ASSERT_EQ(steps.size(), 11u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_FALSE(steps[i].isLast);
        EXPECT_EQ(steps[i].listPosition, static_cast<int>(i % 4));
        // The wait grows evenly, from 0.05 s at the first step to 0.1625 s at the tenth.
        EXPECT_NEAR(steps[i].waitAfter, 0.05f + 0.0125f * static_cast<float>(i), 1e-5f) << i;
    }
    EXPECT_TRUE(steps[10].isLast);
    EXPECT_EQ(steps[10].listPosition, 2);
}

TEST(RouletteSchedule, EveryTargetStopsInTheThirdLap) {
    for (int n = 2; n <= SLOTS_PER_PAGE; ++n) {
        for (int target = 0; target < n; ++target) {
            const auto steps = RouletteSchedule(n, target);
            ASSERT_EQ(static_cast<int>(steps.size()), 2 * n + target + 1) << n << " " << target;
            EXPECT_EQ(steps.back().listPosition, target);
            // However long the run, as with nine cells and target 8 at 27 steps, a single wait
            // stays within 0.2 s.
            for (const auto& step : steps) EXPECT_LE(step.waitAfter, 0.2f);
        }
    }
    // A target outside the list, or an empty list, gives no steps, not even a last one.
    EXPECT_TRUE(RouletteSchedule(3, 3).empty());
    EXPECT_TRUE(RouletteSchedule(0, 0).empty());
}

TEST(PageMath, ClampAndDragRules) {
    EXPECT_EQ(ClampPage(-1), 0);
    EXPECT_EQ(ClampPage(2), MAX_PAGE);
    struct Case {
        int page;
        float dragX;
        float lastDeltaX;
        int expected;
    };
    const float width = 900.0f;
    // With a width of 900 a third is 300, and both thresholds are strict: 300 stays and 301 turns.
    // A negative drag moves to the next page, a positive one to the page before.
    const Case cases[] = {
        {0, -300.0f, -2.0f, 0},  // exactly a third, ending slowly: stays
        {0, -301.0f, 0.0f, 1},   // past a third: turns
        {1, 400.0f, 0.0f, 0},    // past a third the other way
        {0, -40.0f, -15.0f, 1},  // short fast flick
        {1, 40.0f, 15.0f, 0},    // flick back
        {0, 400.0f, 0.0f, -1},   // past the first page: the page write clamps it back
        {0, -40.0f, -10.0f, 0},  // a movement of exactly 10 pixels is no flick
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageAfterDrag(c.page, c.dragX, width, c.lastDeltaX), c.expected)
            << c.page << " " << c.dragX << " " << c.lastDeltaX;
    }
    EXPECT_FLOAT_EQ(StripXForPage(1, width), -900.0f);
}
