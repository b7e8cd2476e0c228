/*
 * Holds the player record in memory and hands it whole to one callback when it changes. Each
 * mutator updates the record first and reports last, so the callback sees the finished state.
 * Level, money and selection report only when the value really moved, while adding a skin reports
 * every time.
 */
#include "core/progress/player_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace core {

namespace {

// Progress values never come near the int limits in play; saturating keeps a runaway caller from
// wrapping a balance around to a negative one.
int SaturatingAdd(int value, int amount) {
    // Widened before adding, so two ints cannot overflow: INT_MAX plus 1 is held exactly, then
    // clamped back to INT_MAX.
    const std::int64_t sum = std::int64_t{value} + amount;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

PlayerProgress::PlayerProgress(core::LoadedPlayerData loaded, Changed onChanged)
    : data_(std::move(loaded.data)), lastMoney_(loaded.lastMoney), onChanged_(std::move(onChanged)) {}

void PlayerProgress::AddLevel(int amount) {
    const int before = data_.level;
    data_.level = std::clamp(SaturatingAdd(data_.level, amount), 0, core::MAX_SAVED_LEVEL);
    if (data_.level != before) Report();
}

void PlayerProgress::AddMoney(int amount) {
    // Updated even for an amount of 0, which leaves both balances equal and reports nothing.
    lastMoney_ = data_.money;
    data_.money = SaturatingAdd(data_.money, amount);
    if (data_.money != lastMoney_) Report();
}

void PlayerProgress::AddSkin(int index) {
    data_.skins.push_back(index);
    Report();
}

bool PlayerProgress::CheckSkinOwn(int index) const {
    return std::find(data_.skins.begin(), data_.skins.end(), index) != data_.skins.end();
}

void PlayerProgress::SetSelected(int index) {
    if (data_.selected == index) return;
    data_.selected = index;
    Report();
}

int PlayerProgress::AmountFromFloat(float amount) {
    if (std::isnan(amount)) return 0;
    const double truncated = std::trunc(static_cast<double>(amount));
    // Compared as double, which holds the int limits exactly; a float would round 2147483647 up to
    // 2147483648. These two checks also catch the infinities, whose cast to int would be
    // undefined.
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

void PlayerProgress::Report() const {
    if (onChanged_) onChanged_(data_);
}

}  // namespace core
