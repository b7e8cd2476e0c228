#include <gtest/gtest.h>

#include "build_paths.h"
#include "tools/balance_report/economy.h"

namespace {

using tools::balance_report::LevelPay;
using tools::balance_report::ShopPrices;
using tools::balance_report::WorkOutEconomy;

ShopPrices Prices() {
    ShopPrices prices;
    prices.pagePrices = {150.0f, 300.0f};
    prices.slotsPerPage = 9;
    prices.slotCount = 18;
    return prices;
}

// `count` levels paying `jewels` each, one a minute.
std::vector<LevelPay> Paying(int count, double jewels) {
    std::vector<LevelPay> levels;
    for (int i = 0; i < count; ++i) levels.push_back({i, jewels, 60.0 * (i + 1)});
    return levels;
}

TEST(ShopPrices, TheShippedTablesPriceEverySkinButTheFirst) {
    auto prices = tools::balance_report::ReadShopPrices(VELLOWAY_SOURCE_ASSETS);
    ASSERT_TRUE(prices) << prices.error();
    ASSERT_EQ(prices->pagePrices.size(), 2u);
    EXPECT_EQ(prices->pagePrices[0], 150.0f);
    EXPECT_EQ(prices->pagePrices[1], 300.0f);
    // Eight more skins on the first page and nine on the second.
    EXPECT_DOUBLE_EQ(prices->AllSkinsCost(), 8 * 150.0 + 9 * 300.0);
}

TEST(WorkOutEconomy, BuysTheCheaperPageFirstAndCarriesOnPastTheMeasuredLevels) {
    const auto figures = WorkOutEconomy(Paying(20, 10.0), Prices(), 1.0);
    ASSERT_TRUE(figures.firstSkin.reached);
    EXPECT_EQ(figures.firstSkin.levels, 15);
    EXPECT_DOUBLE_EQ(figures.firstSkin.minutes, 15.0);
    EXPECT_FALSE(figures.firstSkin.extrapolated);
    // 3,900 jewels at 10 a level, the levels after the 20th at the last ten's pace.
    ASSERT_TRUE(figures.lastSkin.reached);
    EXPECT_EQ(figures.lastSkin.levels, 390);
    EXPECT_TRUE(figures.lastSkin.extrapolated);
    EXPECT_NEAR(figures.lastSkin.minutes, 390.0, 1e-6);
    ASSERT_EQ(figures.cumulative.size(), 20u);
    EXPECT_DOUBLE_EQ(figures.cumulative.back(), 200.0);
}

TEST(WorkOutEconomy, TheBonusPaysSixTimesAndJewelsEqualToThePriceSuffice) {
    // 25 jewels a level with the bonus is 150 a clear: the first clear buys the first skin.
    const auto figures = WorkOutEconomy(Paying(3, 25.0), Prices(), 6.0);
    EXPECT_EQ(figures.firstSkin.levels, 1);
    EXPECT_EQ(figures.lastSkin.levels, 26);
}

TEST(WorkOutEconomy, LevelsThatPayNothingNeverReachASkin) {
    const auto figures = WorkOutEconomy(Paying(5, 0.0), Prices(), 6.0);
    EXPECT_FALSE(figures.firstSkin.reached);
    EXPECT_FALSE(figures.lastSkin.reached);
    EXPECT_DOUBLE_EQ(tools::balance_report::ZeroPayShare({0, 3, 0, 1}), 0.5);
}

}  // namespace
