#pragma once

#include <filesystem>
#include <optional>

#include "core/progress/player_data.h"

namespace play {

// Writes the player's progress into a data folder the way the game saves it: the enciphered
// entries in the folder's preference database, under the cipher key of the shipped settings.
// Returns an error text, or nothing on success.
std::optional<std::string> WriteProgress(const std::filesystem::path& dataDir, const core::PlayerData& data);

// Reads back what the game saved in a data folder (first-run values for a folder without a save).
core::PlayerData ReadProgress(const std::filesystem::path& dataDir);

}  // namespace play
