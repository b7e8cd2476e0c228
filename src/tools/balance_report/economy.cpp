/*
 * Works out how many cleared levels and how much play time it takes to win the first and the last
 * skin. Measured pay is credited level by level to a running balance, and a model of the shop
 * spends it as soon as a page is covered. If skins are still left, the average pay and time of the
 * last measured levels carry the same balance and shop forward until everything is owned or the
 * level limit is reached.
 */
#include "tools/balance_report/economy.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>

#include "core/config/common_value.h"
#include "engine/platform/assets.h"
#include "runner/shop/shop_rules.h"

namespace tools::balance_report {
namespace {

// Past this many levels nobody plays on; a milestone further away is "not reached".
constexpr int EXTRAPOLATION_LIMIT = 1000000;

// The shop's own rule for what a page still has to win and what the balance covers.
class Shop {
public:
    // Skin 0 is owned from the start and never paid for, which is why the total cost below counts
    // from skin 1.
    explicit Shop(const ShopPrices& prices) : prices_(prices) { owned_.insert(0); }

    // Buys while the balance covers a page with a skin left; true when something was bought.
    bool BuyWhatTheBalanceCovers(double& balance) {
        bool bought = false;
        for (;;) {
            int cheapest = -1;
            for (int page = 0; page < static_cast<int>(prices_.pagePrices.size()); ++page) {
                if (!UnownedOf(page)) continue;
                // The strict comparison keeps the earlier page when two cost the same.
                if (cheapest < 0 || prices_.pagePrices[page] < prices_.pagePrices[cheapest]) cheapest = page;
            }
            if (cheapest < 0) return bought;
            const float price = prices_.pagePrices[static_cast<size_t>(cheapest)];
            // The shop sees whole jewels only: a balance of 99.9 counts as 99. The fraction stays
            // in the balance and counts towards later levels.
            if (!runner::shop::CanAfford(price, static_cast<int>(balance))) return bought;
            // The roulette's pick does not matter to the count: the first unowned skin stands for it.
            owned_.insert(UnownedOf(cheapest)->front());
            // With a price of 100, a balance of 250.5 buys two skins in one call and leaves 50.5.
            balance -= static_cast<int>(price);
            bought = true;
        }
    }
    bool OwnsAll() const { return static_cast<int>(owned_.size()) >= prices_.slotCount; }
    int Owned() const { return static_cast<int>(owned_.size()); }

private:
    // Slots at or past the slot count are reported as owned, so a page that is only partly filled
    // never offers a skin that does not exist.
    std::optional<std::vector<int>> UnownedOf(int page) const {
        std::optional<std::vector<int>> unowned = runner::shop::UnownedSkinsOfPage(
            page, [this](int skin) { return owned_.count(skin) > 0 || skin >= prices_.slotCount; });
        return unowned;
    }

    // Held by reference, so the prices must outlive the shop.
    const ShopPrices& prices_;
    std::set<int> owned_;
};

}  // namespace

double ShopPrices::AllSkinsCost() const {
    double total = 0.0;
    for (int skin = 1; skin < slotCount; ++skin) {
        // With 9 slots a page, skins 1 to 8 fall on page 0 and skin 9 starts page 1. The maximum
        // avoids a division by zero, and a skin whose page has no price adds nothing.
        const size_t page = static_cast<size_t>(skin / std::max(1, slotsPerPage));
        if (page < pagePrices.size()) total += static_cast<int>(pagePrices[page]);
    }
    return total;
}

engine::Result<ShopPrices> ReadShopPrices(const std::filesystem::path& assetsDir) {
    auto table = core::CommonValue::LoadPlayable(engine::DirectoryAssetSource(assetsDir));
    if (!table) return engine::Error{table.error()};
    ShopPrices prices;
    // The order matters: the index in this list is the page number used by the shop model and the
    // cost total.
    prices.pagePrices = {table->GetCommonValue("skinPrice1"), table->GetCommonValue("skinPrice2")};
    prices.slotsPerPage = runner::shop::SLOTS_PER_PAGE;
    prices.slotCount = runner::shop::SLOT_COUNT;
    prices.adRewardAmount = table->GetCommonValue("adRewardAmount");
    return prices;
}

EconomyFigures WorkOutEconomy(const std::vector<LevelPay>& levels, const ShopPrices& prices,
                              double bonusFactor, int tailLevels) {
    EconomyFigures figures;
    figures.bonusFactor = bonusFactor;
    Shop shop(prices);
    double balance = 0.0;
    double total = 0.0;
    // Call it after each credit to the balance. The first milestone is set once; the last is set
    // by the purchase that completes the collection, after which nothing can be bought and it
    // stays put. One level can set both.
    const auto reach = [&](int levelsCleared, double seconds, bool extrapolated) {
        if (!shop.BuyWhatTheBalanceCovers(balance)) return;
        if (!figures.firstSkin.reached)
            figures.firstSkin = {true, levelsCleared, seconds / 60.0, extrapolated};
        if (shop.OwnsAll()) figures.lastSkin = {true, levelsCleared, seconds / 60.0, extrapolated};
    };
    for (size_t i = 0; i < levels.size(); ++i) {
        // A mean over seeds is carried as it is, so that small pays add up as they do over many plays.
        const double pay = levels[i].jewels * bonusFactor;
        balance += pay;
        total += pay;
        figures.cumulative.push_back(total);
        reach(static_cast<int>(i) + 1, levels[i].paidAt, false);
    }
    // The tail below needs at least one level to divide by and to read the last payment from.
    if (levels.empty()) return figures;

    const size_t tail = std::min(levels.size(), static_cast<size_t>(std::max(1, tailLevels)));
    double tailJewels = 0.0;
    for (size_t i = levels.size() - tail; i < levels.size(); ++i) tailJewels += levels[i].jewels;
    // The tail's time runs from the payment just before it: with 10 levels and a tail of 3, from
    // the 7th payment to the 10th, divided by 3. When the tail covers everything it starts at 0.
    const double tailStart = levels.size() > tail ? levels[levels.size() - tail - 1].paidAt : 0.0;
    figures.extrapolatedJewelsPerLevel = tailJewels / static_cast<double>(tail) * bonusFactor;
    figures.extrapolatedSecondsPerLevel = (levels.back().paidAt - tailStart) / static_cast<double>(tail);
    // Without pay the balance would never grow, so milestones still open stay unreached instead of
    // looping up to the limit.
    if (figures.extrapolatedJewelsPerLevel <= 0.0) return figures;

    double seconds = levels.back().paidAt;
    // The limit applies to all cleared levels, measured ones included. The cumulative list is not
    // extended here.
    for (int cleared = static_cast<int>(levels.size()) + 1; !shop.OwnsAll() && cleared < EXTRAPOLATION_LIMIT;
         ++cleared) {
        balance += figures.extrapolatedJewelsPerLevel;
        seconds += figures.extrapolatedSecondsPerLevel;
        reach(cleared, seconds, true);
    }
    return figures;
}

// Clears that paid 0, 5, 0 and 12 give 0.5; with no clears the share is 0.
double ZeroPayShare(const std::vector<int>& jewelsOfClears) {
    if (jewelsOfClears.empty()) return 0.0;
    const auto zero = std::count(jewelsOfClears.begin(), jewelsOfClears.end(), 0);
    return static_cast<double>(zero) / static_cast<double>(jewelsOfClears.size());
}

}  // namespace tools::balance_report
