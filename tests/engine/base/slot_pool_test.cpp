/*
 * Checks that a pool's ids stop working once their entry is removed, even after the slot is filled
 * again, and that a stable pool never moves its entries while growing. The generation in an id is
 * what tells an old holder of a slot from the new one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/slot_pool.h"

namespace {

struct TestId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

}  // namespace

TEST(SlotPool, IdsGoStaleWhenRemovedAndFreedSlotsAreReusedLastInFirstOut) {
    engine::SlotPool<TestId, std::string> pool;
    EXPECT_EQ(pool.Get(TestId{}), nullptr) << "the zeroed id is the null id";
    const TestId a = pool.Add("a");
    const TestId b = pool.Add("b");
    const TestId c = pool.Add("c");
    EXPECT_NE(a.index, 0u);
    ASSERT_NE(pool.Get(b), nullptr);
    EXPECT_EQ(*pool.Get(b), "b");

    // The order of removal matters below: a is freed first and c last, so the next Add takes c's
    // slot and the one after it a's.
    EXPECT_TRUE(pool.Remove(a));
    EXPECT_TRUE(pool.Remove(c));
    EXPECT_FALSE(pool.Remove(c)) << "a stale id removes nothing";
    EXPECT_EQ(pool.Count(), 1u);

    const TestId reusedC = pool.Add("c2");
    const TestId reusedA = pool.Add("a2");
    EXPECT_EQ(reusedC.index, c.index) << "the last freed slot is reused first";
    EXPECT_EQ(reusedA.index, a.index);
    EXPECT_EQ(pool.Get(a), nullptr) << "an old id of a reused slot stays stale";
    EXPECT_EQ(pool.Get(c), nullptr);
    EXPECT_EQ(*pool.Get(reusedA), "a2");

    std::string seen;
    pool.ForEach([&](std::uint32_t, const std::string& value) { seen += value + " "; });
    EXPECT_EQ(seen, "a2 b c2 ") << "entries are visited by index";
    // RemoveAt goes by index alone, so unlike Remove it has no generation to compare and takes
    // whatever lives there.
    EXPECT_TRUE(pool.RemoveAt(b.index));
    EXPECT_FALSE(pool.Alive(b.index));
    EXPECT_FALSE(pool.RemoveAt(b.index));
}

TEST(SlotPool, RemovingDestroysTheEntryAndAStablePoolKeepsEntriesInPlace) {
    auto held = std::make_shared<int>(1);
    engine::StableSlotPool<TestId, std::shared_ptr<int>> pool;
    const TestId first = pool.Add(held);
    const std::shared_ptr<int>* address = pool.Get(first);
    // Null entries force the pool to grow without adding owners of the held value.
    for (int i = 0; i < 1000; ++i) pool.Add(nullptr);
    EXPECT_EQ(pool.Get(first), address) << "growing a stable pool moves no entry";
    // One owner is the local variable, the other the copy in the pool.
    EXPECT_EQ(held.use_count(), 2);
    pool.Remove(first);
    EXPECT_EQ(held.use_count(), 1) << "what a removed entry held goes at once";
}
