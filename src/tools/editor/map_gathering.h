#pragma once

#include <filesystem>
#include <ostream>

namespace tools {

// --gather-maps DIR: prints "ObstacleMapDB" with the map files of DIR appended, ready to become the
// new table. Every .json file of DIR (not its subfolders) is read in name order and checked like a
// row of the table; a broken one is left out and named on `problems` with its field.
//
// Exit codes: 0 when every file was appended; 1 when the table cannot be read, DIR is not a folder,
// or a file was left out (the table is printed all the same, with the good files).
int RunGatherMaps(const std::filesystem::path& assetsFolder, const std::filesystem::path& folder,
                  std::ostream& out, std::ostream& problems);

}  // namespace tools
