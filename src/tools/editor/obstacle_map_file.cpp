/*
 * Turns maps into JSON text and puts text on disk. The layout is written by hand to keep one grid
 * row on a line; the JSON library is used only to quote the sheet's names. Choosing a path and
 * writing to it are separate steps: WriteTextFile takes whatever path it gets, so a caller with a
 * bare name passes it through PathInFolder first.
 */
#include "tools/editor/obstacle_map_file.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace tools {

std::string ObstacleMapFileName(const core::LocalDateTime& now) {
    std::string stamp = core::FormatLoginDateTime(now);
    // A "/" left in would be read as a folder separator, and PathInFolder would refuse the name;
    // ":" is not allowed in Windows file names.
    std::erase_if(stamp, [](char c) { return c == '/' || c == ':' || c == ' '; });
    return "obs" + stamp + ".json";
}

engine::Result<std::filesystem::path> PathInFolder(const std::filesystem::path& folder,
                                                   std::string_view name) {
    const std::filesystem::path file(name);
    // Both slashes are searched for by hand because std::filesystem takes the backslash as a
    // separator only on Windows. The root test also catches drive forms such as "C:map.json"
    // there.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
                       name != ".." && file.filename() == file && !file.has_root_path();
    if (!plain) {
        return engine::Error{"\"" + std::string(name) +
                             "\" is not a plain file name; maps are only written into " + folder.string()};
    }
    // Joining with an absolute path would drop the folder altogether, which is why the name is
    // checked before this.
    return folder / file;
}

std::string ObstacleMapJson(const track::ObstacleMap& map, int indent) {
    // Pads every line but the first: the caller has already written what stands before the opening
    // brace.
    const std::string pad(static_cast<size_t>(indent), ' ');
    const std::vector<int32_t> empty;
    const std::vector<int32_t>& cells = map.data ? *map.data : empty;
    std::string text = "{\n";
    text += pad + "  \"width\": " + std::to_string(map.width) + ",\n";
    text += pad + "  \"height\": " + std::to_string(map.height) + ",\n";
    if (cells.empty()) {
        text += pad + "  \"data\": []\n";
    } else {
        text += pad + "  \"data\": [\n";
        // With no usable width all cells go on one line, which also keeps the remainder below from
        // dividing by zero.
        const size_t perLine = map.width > 0 ? static_cast<size_t>(map.width) : cells.size();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i % perLine == 0) text += pad + "    ";
            text += std::to_string(cells[i]);
            // For 6 cells at width 3, the cell at i = 2 ends with a comma and a line break, the
            // one at i = 5 with nothing, and the others with a comma and a space.
            if (i + 1 < cells.size()) text += (i + 1) % perLine == 0 ? ",\n" : ", ";
        }
        text += "\n" + pad + "  ]\n";
    }
    text += pad + "}";
    return text;
}

std::string ObstacleMapSheetJson(const track::ObstacleMapSheet& sheet) {
    std::string text = "{\n";
    text += "  \"SheetName\": " + nlohmann::json(sheet.SheetName).dump() + ",\n";
    text += "  \"WorksheetName\": " + nlohmann::json(sheet.WorksheetName).dump() + ",\n";
    text += "  \"dataArray\": [";
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        const track::ObstacleMapSheetData& row = sheet.dataArray[i];
        // The comma is written before each row except the first, so none trails after the last. An
        // empty table closes as "[]" on the same line.
        text += i == 0 ? "\n    " : ",\n    ";
        text += ObstacleMapJson(track::ObstacleMap(row.width, row.height, row.data), 4);
    }
    text += sheet.dataArray.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

engine::Result<void> WriteTextFile(const std::filesystem::path& path, std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return engine::Error{"cannot make the folder " + path.parent_path().string() + ": " +
                             error.message()};
    // Kept in the same folder so that the rename stays within one file system, where it can
    // replace the old file in one step.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        // Binary mode keeps each "\n" as one byte on Windows too.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so a full disk may only show here; the stream is therefore
        // tested after it.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return engine::Error{"cannot write " + path.string()};
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // Copied now because the removal below reuses `error` and would overwrite the reason.
        const std::string why = error.message();
        std::filesystem::remove(temporary, error);
        return engine::Error{"cannot write " + path.string() + ": " + why};
    }
    return {};
}

}  // namespace tools
