#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace runner::shop {

// Eighteen skins in two pages of nine; slot i shows skin i.
inline constexpr int SLOTS_PER_PAGE = 9;
inline constexpr int SLOT_COUNT = 18;
inline constexpr int MAX_PAGE = 1;

// Buy button tints: orange while the jewels cover the page's price, grey when they fall short.
inline constexpr glm::vec4 BUY_AFFORDABLE_TINT{1.0f, 0.5882f, 0.0f, 1.0f};
inline constexpr glm::vec4 BUY_SHORT_TINT{0.556f, 0.556f, 0.556f, 1.0f};

using OwnsSkin = std::function<bool(int skinIndex)>;

// First and last skin number of a page.
inline int FirstSlotOfPage(int page) {
    return page * SLOTS_PER_PAGE;
}

// The skins of the page that the player does not own, in slot order; nothing when every skin of
// the page is owned (the buy button then has nothing left to win).
std::optional<std::vector<int>> UnownedSkinsOfPage(int page, const OwnsSkin& owns);

// Jewels equal to the price suffice.
inline bool CanAfford(float price, int money) {
    return static_cast<float>(money) >= price;
}

inline glm::vec4 BuyButtonTint(float price, int money) {
    return CanAfford(price, money) ? BUY_AFFORDABLE_TINT : BUY_SHORT_TINT;
}

// How far along its own forward axis a slot is pushed: 300 units per row minus 300 per column, so
// cells of one row or one column never share a depth (neighbouring live characters would otherwise
// fight over the same depth values).
float SlotDepthOffset(int slotIndex);

// A tuning number as the shop prints it: no exponent, no trailing zeros ("300", "12.5").
std::string PlainNumber(float value);

}  // namespace runner::shop
