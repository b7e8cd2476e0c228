#pragma once

#include <filesystem>
#include "engine/base/result.h"

namespace app {

// Reads and checks every data table the game plays from ("CommonValueDB" and the three level
// tables) before anything starts, so a broken table stops start-up with a message naming the
// file, the row and the field instead of surfacing as a strange level later.
engine::Result<void> CheckDataTables(const std::filesystem::path& assetsFolder);

}  // namespace app
