/*
 * Drives the progress object through level, money, skin and selection changes and reads the result
 * back from a memory store. In the fixture a change calls the save callback, which writes the
 * whole record in one commit, so the commit count tells how many changes were seen.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/progress/player_progress.h"

namespace {

constexpr const char* kKey = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";

// The progress wired the way the game manager wires it: every change is saved at once.
class PlayerProgressTest : public testing::Test {
protected:
    // The store must stay above progress: members are built in this order, and progress loads from
    // the store while it is being built.
    core::MemoryProgressStore store;
    core::PlayerProgress progress{core::LoadPlayerData(store, kKey), [this](const core::PlayerData& data) {
                                      ASSERT_TRUE(core::SavePlayerData(store, kKey, &data).ok());
                                  }};

    // Goes through the store instead of asking progress, so it shows what was saved and not what
    // is in memory.
    core::PlayerData Reloaded() { return core::LoadPlayerData(store, kKey).data; }
};

TEST_F(PlayerProgressTest, EveryChangeIsSavedAtOnceInOneCommit) {
    progress.AddLevel(1);
    EXPECT_EQ(store.CommitCount(), 1);
    progress.AddMoney(40);
    progress.AddSkin(3);
    progress.SetSelected(3);
    EXPECT_EQ(store.CommitCount(), 4);
    EXPECT_EQ(Reloaded(), core::PlayerData(1, 40, std::vector<int>{0, 3}, 3));

    // Nothing changed, nothing written.
    progress.AddLevel(0);
    progress.SetSelected(3);
    EXPECT_EQ(store.CommitCount(), 4);
}

TEST_F(PlayerProgressTest, SpendingRecordsThePrePurchaseBalance) {
    progress.AddMoney(200);
    progress.AddMoney(-150);
    EXPECT_EQ(progress.GetMoney(), 50);
    // The spend of 150 takes 200 down to 50, and the last balance keeps the 200 from before it.
    EXPECT_EQ(progress.GetLastMoney(), 200);
}

TEST_F(PlayerProgressTest, OwnedSkinsKeepDuplicatesAndOrder) {
    progress.AddSkin(4);
    progress.AddSkin(4);
    EXPECT_EQ(progress.GetSkinCount(), 3);
    EXPECT_TRUE(progress.CheckSkinOwn(4));
    EXPECT_FALSE(progress.CheckSkinOwn(5));
    EXPECT_EQ(Reloaded().skins, (std::vector<int>{0, 4, 4}));
}

TEST(PlayerProgress, LastMoneyStartsAtTheLoadedBalanceAndFloatAmountsTruncate) {
    core::LoadedPlayerData loaded;
    loaded.data.money = 70;
    loaded.lastMoney = 70;
    // Built without a save callback, so changes stay in memory.
    core::PlayerProgress progress(loaded);
    EXPECT_EQ(progress.GetLastMoney(), 70);
    progress.AddMoney(core::PlayerProgress::AmountFromFloat(49.9f));
    EXPECT_EQ(progress.GetMoney(), 119);
    EXPECT_EQ(core::PlayerProgress::AmountFromFloat(-2.7f), -2);
    // A float beyond the int range is clamped, because a plain cast of it would be undefined in
    // C++.
    EXPECT_EQ(core::PlayerProgress::AmountFromFloat(1e20f), std::numeric_limits<int>::max());
    // The balance is 70 + 49 = 119 here, so the sum would overflow; it stops at the largest int
    // instead.
    progress.AddMoney(std::numeric_limits<int>::max());
    EXPECT_EQ(progress.GetMoney(), std::numeric_limits<int>::max());
}

}  // namespace
