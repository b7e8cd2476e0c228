#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/config/device_preferences.h"
#include "engine/base/result.h"
#include "track/level_tables.h"

namespace tools {

// "obs" + the local date and time as "MM/dd/yyyy HH:mm:ss" with every "/", ":" and space taken
// out + ".json": "obs12252026210224.json". Saves within one second share the name.
std::string ObstacleMapFileName(const core::LocalDateTime& now);

// The file a map of that name is written to: `name` inside `folder`. Only a plain file name is
// accepted (no folder part, no "." or ".."), so nothing is ever written outside the folder.
engine::Result<std::filesystem::path> PathInFolder(const std::filesystem::path& folder,
                                                   std::string_view name);

// The map record as JSON, fields in the order width, height, data; the cells one grid row a line,
// the way "ObstacleMapDB" is laid out, so a designer can read the drawing in the text.
std::string ObstacleMapJson(const track::ObstacleMap& map, int indent = 0);

// The whole table in the asset's own form.
std::string ObstacleMapSheetJson(const track::ObstacleMapSheet& sheet);

// Writes `text` to `path` through a temporary file beside it, so a failed write never leaves half a
// map behind; replaces a file of that name.
engine::Result<void> WriteTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace tools
