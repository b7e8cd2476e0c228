#pragma once

#include <optional>
#include <vector>

namespace core {

// The player's progress as the game holds it in memory for the whole run.
struct PlayerData {
    int level = 0;              // 0-based
    int money = 0;              // jewel balance
    std::vector<int> skins{0};  // owned skins in the order obtained; duplicates are possible and kept
    int selected = 0;           // skin in use

    PlayerData() = default;
    // Without a skins list the record owns skin 0, so a fresh record always owns the first skin.
    // A list that is given is kept as it is, even when empty.
    PlayerData(int level, int money, std::optional<std::vector<int>> skins, int selected);

    bool operator==(const PlayerData&) const = default;
};

}  // namespace core
