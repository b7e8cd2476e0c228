/*
 * Small rules of the shop that need no scene: which skins of a page are still to be won, how deep
 * a cell sits and how a number is printed.
 */
#include "runner/shop/shop_rules.h"

#include <cmath>
#include <cstdio>

namespace runner::shop {

std::optional<std::vector<int>> UnownedSkinsOfPage(int page, const OwnsSkin& owns) {
    std::vector<int> unowned;
    const int first = FirstSlotOfPage(page);
    for (int skin = first; skin < first + SLOTS_PER_PAGE; ++skin) {
        if (!owns(skin)) unowned.push_back(skin);
    }
    if (unowned.empty()) return std::nullopt;
    return unowned;
}

float SlotDepthOffset(int slotIndex) {
    const int inPage = slotIndex % SLOTS_PER_PAGE;
    // Slot 5 is row 1, column 2: 1200 - 1500 = -300, the same as 300 * 1 - 300 * 2.
    return 1200.0f * static_cast<float>(inPage / 3) - 300.0f * static_cast<float>(inPage);
}

std::string PlainNumber(float value) {
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    // "300.0000" is first cut to "300."; the point is what keeps the zeros of 300 itself.
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

}  // namespace runner::shop
