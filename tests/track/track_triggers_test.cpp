/*
 * Checks the once-only trigger rules of blocks, passes, goals and pickups, and the heights at
 * which pickups spawn and float. The trigger tests drive the state objects directly with tag
 * strings and positions, so no scene or physics world is needed. Each state remembers that it has
 * fired, so the order of calls within a test matters. Wherever a result depends on random draws,
 * the generator is seeded first to keep runs repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/base/random.h"
#include "track/item_float.h"
#include "track/track_triggers.h"

namespace track {
namespace {

TEST(TrackTriggers, BlockKicksOnceForThePlayerAndReArmsWhenPooled) {
    engine::Random::Seed(1);
    ObstacleUnitState block;
    EXPECT_FALSE(block.OnTriggerEnter("Untagged", {0, 0, 0}, {0, 0, 1}));
    // The offset between the two positions is (3, 0, 4), of length 5; the expected impulse (6, 0,
    // 8) points the same way with length 10.
    const auto kick = block.OnTriggerEnter("Player", {0, 0.58f, 0}, {3, 0.58f, 4});
    ASSERT_TRUE(kick);
    EXPECT_NEAR(kick->impulse.x, 6.0f, 1e-5f);
    EXPECT_NEAR(kick->impulse.z, 8.0f, 1e-5f);
    // Only the torque's length is bounded, at 5 plus rounding slack; its direction is left open.
    EXPECT_LE(std::sqrt(glm::dot(kick->torqueImpulse, kick->torqueImpulse)), 5.0f + 1e-5f);
    EXPECT_FALSE(block.OnTriggerEnter("Player", {0, 0, 0}, {0, 0, 1})) << "a hit block stays hit";
    block.OnDeactivated();
    const auto again = block.OnTriggerEnter("Player", {1, 1, 1}, {1, 1, 1});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->impulse, glm::vec3(0.0f)) << "no direction, no push, and no NaN";
}

TEST(TrackTriggers, PassGoalAndItemsFireOnceUntilReArmed) {
    PassState pass;
    EXPECT_FALSE(pass.OnTriggerEnter("Enemy"));
    EXPECT_TRUE(pass.OnTriggerEnter("Player"));
    EXPECT_FALSE(pass.OnTriggerEnter("Player"));
    // A pass is re-armed by OnCreate, whereas blocks and items are re-armed by OnDeactivated.
    pass.OnCreate();
    EXPECT_TRUE(pass.OnTriggerEnter("Player")) << "a wall built from the pool counts again";

    GoalPointState goal;
    EXPECT_TRUE(goal.OnTriggerEnter("Player"));
    EXPECT_FALSE(goal.OnTriggerEnter("Player"));

    ItemState money = ItemState::Money();
    EXPECT_EQ(money.type, ItemState::Type::MONEY);
    EXPECT_EQ(money.onEventType, EVENT_ON_GET_MONEY);
    // Tags are case-sensitive, and a rejected tag must not use up the item, or the next check
    // would fail.
    EXPECT_FALSE(money.OnTriggerEnter("player"));
    EXPECT_TRUE(money.OnTriggerEnter("Player"));
    EXPECT_FALSE(money.OnTriggerEnter("Player"));
    money.OnDeactivated();
    EXPECT_TRUE(money.OnTriggerEnter("Player")) << "a jewel re-activated by the pool can be collected again";
    EXPECT_EQ(ItemState::Booster().onEventType, EVENT_ON_GET_BOOST);

    EXPECT_TRUE(CornerRaises("Player"));
    EXPECT_TRUE(CornerRaises("Player")) << "corners have no once-only flag";
    EXPECT_FALSE(CornerRaises("Ground"));
}

TEST(ItemFloat, HeightsAfterSpawningAndPlacing) {
    engine::Random::Seed(8);
    bool low = false;
    bool high = false;
    for (int i = 0; i < 100; ++i) {
        const float h = ItemState::Money().OnActivatedHeight();
        ASSERT_TRUE(h == item_float::MONEY_LOW || h == item_float::MONEY_HIGH) << h;
        low |= h == item_float::MONEY_LOW;
        high |= h == item_float::MONEY_HIGH;
    }
    EXPECT_TRUE(low && high);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        // Seeding twice with the same value replays the draw, so the expected height can be worked
        // out beforehand. This holds only while DrawMoneyHeight decides by its first Value().
        engine::Random::Seed(seed);
        const float draw = engine::Random::Value();
        engine::Random::Seed(seed);
        EXPECT_EQ(item_float::DrawMoneyHeight(), draw > 0.5f ? 0.75f : 2.1f)
            << "a draw above 0.5 is a low jewel";
    }
    EXPECT_EQ(ItemState::Booster().OnActivatedHeight(), 2.0f);

    // The generator places a jewel at 0.8 after its bob recorded 0.75: it rises from 0.8, then bobs
    // 0.75-0.85.
    struct Sample {
        float placed, base, t, height;
    };
    // Whatever the placed height, the item reaches base + 0.1 at t = 0.5. From 0.8 with base 0.75,
    // t = 0.25 is halfway to 0.85, giving 0.825; after that it is at base when t is 1 and at the
    // top again at 1.5.
    for (const Sample& s :
         {Sample{0.8f, 0.75f, 0.0f, 0.8f}, Sample{0.8f, 0.75f, 0.25f, 0.825f},
          Sample{0.8f, 0.75f, 0.5f, 0.85f}, Sample{0.8f, 0.75f, 1.0f, 0.75f},
          Sample{0.8f, 0.75f, 1.5f, 0.85f}, Sample{0.8f, 2.1f, 0.5f, 2.2f}, Sample{1.8f, 2.0f, 0.0f, 1.8f},
          Sample{1.8f, 2.0f, 0.5f, 2.1f}, Sample{1.8f, 2.0f, 2.0f, 2.0f}}) {
        EXPECT_NEAR(item_float::HeightAt(s.placed, s.base, s.t), s.height, 1e-4f) << s.placed << " " << s.t;
    }
}

}  // namespace
}  // namespace track
