#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/result.h"

namespace tools::balance_report {

// The skin shop as the tables price it: one price per page, every skin but the first to win.
struct ShopPrices {
    std::vector<float> pagePrices;  // "skinPrice1", "skinPrice2"
    int slotsPerPage = 0;
    int slotCount = 0;
    float adRewardAmount = 0.0f;

    // Jewels that buy every skin but the one owned from the start.
    double AllSkinsCost() const;
};

// Reads the prices from the assets' CommonValueDB.json as the game would load it.
engine::Result<ShopPrices> ReadShopPrices(const std::filesystem::path& assetsDir);

// One level of the plan: the jewels its clear pays (mean over seeds) and when, in the session,
// it is paid.
struct LevelPay {
    int level = 0;
    double jewels = 0.0;
    double paidAt = 0.0;  // session seconds
};

// When the balance first covers a skin and when the last skin is won.
struct SkinMilestone {
    bool reached = false;
    int levels = 0;  // levels cleared by then
    double minutes = 0.0;
    bool extrapolated = false;  // reached only past the measured levels
};

struct EconomyFigures {
    double bonusFactor = 1.0;  // 1: no videos; 6: the jewels plus the 5x bonus on every clear
    SkinMilestone firstSkin;
    SkinMilestone lastSkin;
    // Cumulative jewels after each measured level (before any purchase).
    std::vector<double> cumulative;
    // Levels past the measured ones are taken to pay like the last measured ones (mean of these):
    double extrapolatedJewelsPerLevel = 0.0;
    double extrapolatedSecondsPerLevel = 0.0;
};

// Buys skins as soon as the balance covers a page that still has one (the cheaper page first),
// over the measured levels and on past them at the pace of the last `tailLevels` of them.
EconomyFigures WorkOutEconomy(const std::vector<LevelPay>& levels, const ShopPrices& prices,
                              double bonusFactor, int tailLevels = 10);

// The share of clears that paid 0 jewels (so their 5x bonus is 0 too), over every cleared run.
double ZeroPayShare(const std::vector<int>& jewelsOfClears);

}  // namespace tools::balance_report
