/*
 * Builds a progress record, moving a given skins list in or starting with skin 0.
 */
#include "core/progress/player_data.h"

#include <utility>

namespace core {

PlayerData::PlayerData(int level, int money, std::optional<std::vector<int>> skins, int selected)
    : level(level),
      money(money),
      skins(skins ? std::move(*skins) : std::vector<int>{0}),
      selected(selected) {}

}  // namespace core
