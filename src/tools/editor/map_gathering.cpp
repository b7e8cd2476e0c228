/*
 * Reads the obstacle-map table, appends the maps of a folder to it in memory and prints the result
 * as one JSON text. A problem with the table or the folder ends the run before anything is printed
 * to `out`, while a problem with a single file only leaves that file out. Such a file still turns
 * the exit code to 1, so a caller has to read `problems` to tell the two cases apart.
 */
#include "tools/editor/map_gathering.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "tools/editor/obstacle_map_file.h"
#include "track/level_bounds.h"
#include "track/table_loader.h"

namespace tools {
namespace {

constexpr int FAILED = 1;

// Errors come back through `error` instead of being thrown by the iterator. A failure halfway ends
// the loop with the files found so far, so the caller must test `error` before using the list.
std::vector<std::filesystem::path> MapFiles(const std::filesystem::path& folder, std::error_code& error) {
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the new rows come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int RunGatherMaps(const std::filesystem::path& assetsFolder, const std::filesystem::path& folder,
                  std::ostream& out, std::ostream& problems) {
    auto tableText = track::ReadTableText(assetsFolder, track::OBSTACLE_MAP_DB);
    if (!tableText) {
        problems << "velloway: " << tableText.error() << "\n";
        return FAILED;
    }
    auto sheet = track::ParseObstacleMapSheet(*tableText);
    if (!sheet) {
        problems << "velloway: " << sheet.error() << "\n";
        return FAILED;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        problems << "velloway: --gather-maps " << folder.string() << ": not a folder\n";
        return FAILED;
    }
    const std::vector<std::filesystem::path> files = MapFiles(folder, error);
    if (error) {
        problems << "velloway: --gather-maps " << folder.string() << ": " << error.message() << "\n";
        return FAILED;
    }
    int leftOut = 0;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        // The size is asked first so that an oversized file is not read into memory. If the size
        // itself cannot be had, the file goes on to the read below, which reports its own failure.
        if (const auto size = std::filesystem::file_size(file, error);
            !error && size > track::MAX_MAP_FILE_BYTES) {
            problems << "velloway: left out " << name << ": is " << size
                     << " bytes, a map file may have at most " << track::MAX_MAP_FILE_BYTES << "\n";
            ++leftOut;
            continue;
        }
        // Tested for each file because every accepted one makes the table longer. Once it is full,
        // each remaining file is named and counted.
        if (sheet->dataArray.size() >= track::MAX_MAP_ROWS) {
            problems << "velloway: left out " << name << ": the table already has " << track::MAX_MAP_ROWS
                     << " maps, the most it may hold\n";
            ++leftOut;
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that did not open leaves `in` failed and gets the read error. An empty file sets
        // the failure on `text` instead, so it reaches the parser as an empty string.
        auto row = in ? track::ParseObstacleMapRow(text.str(), name)
                      : engine::Result<track::ObstacleMapSheetData>(engine::Error{name + ": cannot be read"});
        if (!row) {
            problems << "velloway: left out " << row.error() << "\n";
            ++leftOut;
            continue;
        }
        sheet->dataArray.push_back(std::move(*row));
    }
    // Printed only after all files are handled, so the early returns above leave `out` untouched.
    out << ObstacleMapSheetJson(*sheet);
    return leftOut == 0 ? 0 : FAILED;
}

}  // namespace tools
