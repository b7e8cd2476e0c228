/*
 * Turns the JSON text of the level tables into typed sheets and stops at the first fault with a
 * message that names the place. Each sheet parser works in two steps: ParseSheet checks the frame
 * and has a row reader convert each dataArray object through a RowReader, then the matching
 * Validate function checks the values. LoadLevelTables reads the three files from disk, parses
 * them in turn and ends with a check across all of them. Errors travel upwards as engine::Result,
 * passed on by TRACK_TRY and TRACK_CHECK.
 */
#include "track/table_loader.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"
#include "track/level_bounds.h"

namespace track {
namespace {

using nlohmann::json;

// A file that holds one row by itself (a single map file) has no row number to name.
constexpr size_t WHOLE_FILE = std::numeric_limits<size_t>::max();

// Builds the start of a row message, such as: StageDB.json row 3 field "corner": and leaves out
// the row part for WHOLE_FILE. Rows count from 0, like the indices of dataArray.
std::string RowField(std::string_view file, size_t row, std::string_view field) {
    std::ostringstream out;
    out << file;
    if (row != WHOLE_FILE) out << " row " << row;
    out << " field \"" << field << "\": ";
    return out.str();
}

engine::Error RowError(std::string_view file, size_t row, std::string_view field, const std::string& what) {
    return engine::Error{RowField(file, row, field) + what};
}

engine::Error FileError(std::string_view file, const std::string& what) {
    return engine::Error{std::string(file) + ": " + what};
}

// Reading happens one row at a time so that every complaint can name where it was found.
class RowReader {
public:
    RowReader(std::string_view file, size_t row, const json& object)
        : file_(file), row_(row), object_(object) {}

    // Rows are authored by hand: a misspelt field would otherwise silently read as its default.
    engine::Result<void> OnlyFields(std::initializer_list<std::string_view> names) const {
        // Looks for surplus names only. A listed field that is absent gets past this loop and is
        // reported by Int or IntArray when it is read.
        for (const auto& [key, value] : object_.items()) {
            bool known = false;
            for (std::string_view name : names) known |= key == name;
            if (!known) return RowError(file_, row_, key, "unknown field");
        }
        return {};
    }

    // An absent field is an error here, never a silent 0.
    engine::Result<int32_t> Int(std::string_view name) const {
        const auto found = object_.find(name);
        if (found == object_.end()) return RowError(file_, row_, name, "missing");
        return ToInt(*found, name, "");
    }

    engine::Result<std::vector<int32_t>> IntArray(std::string_view name, size_t most) const {
        const auto found = object_.find(name);
        if (found == object_.end()) return RowError(file_, row_, name, "missing");
        if (!found->is_array()) return RowError(file_, row_, name, "must be an array of integers");
        // The limit is tested before anything is reserved or converted, so an oversized array
        // costs no more than its parsed JSON.
        if (found->size() > most)
            return RowError(file_, row_, name,
                            "has " + std::to_string(found->size()) + " entries, at most " +
                                std::to_string(most) + " are allowed");
        std::vector<int32_t> values;
        values.reserve(found->size());
        for (size_t i = 0; i < found->size(); ++i) {
            // The entry index becomes part of the message, as in: field "pattern": entry 2 must be
            // an integer.
            auto value = ToInt((*found)[i], name, "entry " + std::to_string(i) + " ");
            if (!value) return engine::Error{value.error()};
            values.push_back(*value);
        }
        return values;
    }

private:
    // Accepts JSON integers only: 3.0 is held as a floating-point number and true as a boolean, so
    // both are refused, not converted. The caller's where text is empty for a plain field and
    // names the entry for an array.
    engine::Result<int32_t> ToInt(const json& value, std::string_view name, const std::string& where) const {
        if (!value.is_number_integer()) return RowError(file_, row_, name, where + "must be an integer");
        const bool isUnsigned = value.is_number_unsigned();
        // Unsigned values are capped at the int64_t maximum before the cast. Without the cap
        // 18446744073709551615 would turn into -1 and pass the range test below; capped, it
        // becomes 9223372036854775807 and is refused as too wide.
        const auto wide = isUnsigned ? static_cast<int64_t>(std::min<uint64_t>(
                                           value.get<uint64_t>(), std::numeric_limits<int64_t>::max()))
                                     : value.get<int64_t>();
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
            return RowError(file_, row_, name, where + "does not fit a 32-bit integer");
        return static_cast<int32_t>(wide);
    }

    // The file name and the row object are borrowed, so a reader must not outlive either. Row
    // readers use it during their call and return values of their own.
    std::string_view file_;
    size_t row_;
    const json& object_;
};

// Parses the asset frame (SheetName, WorksheetName, dataArray) and hands every row object to readRow.
template <class Row, class ReadRow>
engine::Result<Sheet<Row>> ParseSheet(std::string_view text, std::string_view file, size_t mostRows,
                                      ReadRow readRow) {
    // The size is tested before parsing, since the parsed tree can take far more memory than the
    // text.
    if (text.size() > MAX_TABLE_BYTES)
        return FileError(file, "is " + std::to_string(text.size()) + " bytes, a table may have at most " +
                                   std::to_string(MAX_TABLE_BYTES));
    auto parsed = engine::ParseJsonText(text, file);
    if (!parsed) return engine::Error{parsed.error()};
    const json& root = *parsed;
    if (!root.is_object()) return FileError(file, "the top level must be an object");
    Sheet<Row> sheet;
    // This pass handles the two names and refuses unknown keys; dataArray is left for afterwards,
    // so the order of the keys in the file does not matter. An absent SheetName or WorksheetName
    // is accepted and leaves the member as it was constructed.
    for (const auto& [key, value] : root.items()) {
        if (key == "SheetName" || key == "WorksheetName") {
            if (!value.is_string()) return FileError(file, "field \"" + key + "\" must be a text");
            (key == "SheetName" ? sheet.SheetName : sheet.WorksheetName) = value.template get<std::string>();
        } else if (key != "dataArray") {
            return FileError(file, "field \"" + key + "\": unknown field");
        }
    }
    // A missing dataArray reads as an empty table, as the asset does.
    const auto rows = root.find("dataArray");
    // Whether an empty table is acceptable is left to its validator: the stage and map sheets
    // refuse it, the obstacle sheet lets it through.
    if (rows == root.end()) return sheet;
    if (!rows->is_array()) return FileError(file, "field \"dataArray\" must be an array of rows");
    if (rows->size() > mostRows)
        return FileError(file, "field \"dataArray\" has " + std::to_string(rows->size()) + " rows, at most " +
                                   std::to_string(mostRows) + " are allowed");
    sheet.dataArray.reserve(rows->size());
    for (size_t i = 0; i < rows->size(); ++i) {
        const json& object = (*rows)[i];
        if (!object.is_object()) return FileError(file, "row " + std::to_string(i) + " must be an object");
        // The temporary RowReader lives until the end of this statement, which is long enough
        // because readRow has finished with it by then. The first bad row ends the parse, and the
        // rows already collected are dropped.
        engine::Result<Row> row = readRow(RowReader(file, i, object));
        if (!row) return engine::Error{row.error()};
        sheet.dataArray.push_back(std::move(*row));
    }
    return sheet;
}

// Evaluates expr once, returns its error from the enclosing function, or else declares var with
// the value moved out. It expands to several statements and also declares a second variable, so
// TRACK_TRY(level, ...) takes the names level and levelResult; it cannot be the body of an if
// without braces. A comma in expr must stand inside parentheses, or the preprocessor splits the
// argument there.
#define TRACK_TRY(var, expr)                                     \
    auto var##Result = (expr);                                   \
    if (!var##Result) return engine::Error{var##Result.error()}; \
    auto var = std::move(*var##Result)

// For results whose value is not needed. The do-while makes it one statement and keeps the name
// checked in its own scope, so it can be repeated in one function.
#define TRACK_CHECK(expr)                                    \
    do {                                                     \
        auto checked = (expr);                               \
        if (!checked) return engine::Error{checked.error()}; \
    } while (false)

// Fields are read in this order, so the first bad one is the one reported. The braces at the end
// fill StageSheetData by position: all five values are int32_t, so the compiler would not notice a
// swapped pair.
engine::Result<StageSheetData> ReadStageRow(const RowReader& reader) {
    TRACK_CHECK(reader.OnlyFields({"level", "size", "corner", "minsidelength", "maxsidelength"}));
    TRACK_TRY(level, reader.Int("level"));
    TRACK_TRY(size, reader.Int("size"));
    TRACK_TRY(corner, reader.Int("corner"));
    TRACK_TRY(minsidelength, reader.Int("minsidelength"));
    TRACK_TRY(maxsidelength, reader.Int("maxsidelength"));
    return StageSheetData{level, size, corner, minsidelength, maxsidelength};
}

// Yields a shared pointer to a const row, so several holders can share one row and none can change
// it through that pointer. Only the length of the pattern is limited here; ValidateObstacleSheet
// checks its entries.
engine::Result<std::shared_ptr<const ObstacleSheetData>> ReadObstacleRow(const RowReader& reader) {
    TRACK_CHECK(reader.OnlyFields({"pattern", "minlength", "maxlength", "minlevel"}));
    TRACK_TRY(pattern, reader.IntArray("pattern", MAX_PATTERN_LENGTH));
    TRACK_TRY(minlength, reader.Int("minlength"));
    TRACK_TRY(maxlength, reader.Int("maxlength"));
    TRACK_TRY(minlevel, reader.Int("minlevel"));
    return std::make_shared<const ObstacleSheetData>(
        ObstacleSheetData{std::move(pattern), minlength, maxlength, minlevel});
}

engine::Result<ObstacleMapSheetData> ReadObstacleMapRow(const RowReader& reader) {
    TRACK_CHECK(reader.OnlyFields({"width", "height", "data"}));
    TRACK_TRY(width, reader.Int("width"));
    TRACK_TRY(height, reader.Int("height"));
    // The cast comes before the multiplication, so the product is computed as size_t. This is only
    // the upper limit for any map; ValidateObstacleMapRow compares the count with this row's own
    // width and height.
    TRACK_TRY(data, reader.IntArray("data", static_cast<size_t>(MAX_MAP_SIDE) * MAX_MAP_SIDE));
    return ObstacleMapSheetData{width, height, std::make_shared<std::vector<int32_t>>(std::move(data))};
}

}  // namespace

engine::Result<void> ValidateStageSheet(const StageSheet& sheet, std::string_view file) {
    if (sheet.dataArray.empty()) return FileError(file, "field \"dataArray\" needs at least one row");
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        const StageSheetData& row = sheet.dataArray[i];
        if (row.size < 2)
            return RowError(file, i, "size", std::to_string(row.size) + " is less than 2 (start and goal)");
        if (row.size > MAX_STAGE_SIZE)
            return RowError(
                file, i, "size",
                std::to_string(row.size) + " is more than " + std::to_string(MAX_STAGE_SIZE) + " sections");
        // The size is known to be at least 2 here, so size - 2 can neither be negative nor
        // overflow. It is the number of sections between start and goal: size 6 allows 0 to 4
        // corners.
        if (row.corner < 0) return RowError(file, i, "corner", std::to_string(row.corner) + " is negative");
        if (row.corner > row.size - 2)
            return RowError(
                file, i, "corner",
                std::to_string(row.corner) + " is more than size - 2 = " + std::to_string(row.size - 2));
        if (row.minsidelength < 1)
            return RowError(file, i, "minsidelength", std::to_string(row.minsidelength) + " is less than 1");
        if (row.maxsidelength > MAX_SIDE_LENGTH)
            return RowError(file, i, "maxsidelength",
                            std::to_string(row.maxsidelength) + " is more than " +
                                std::to_string(MAX_SIDE_LENGTH) + " tiles");
        // Together with the two tests above, this puts both lengths in 1..MAX_SIDE_LENGTH, so
        // neither needs a further bound. Equal lengths are allowed and give a fixed side length.
        if (row.minsidelength > row.maxsidelength)
            return RowError(file, i, "maxsidelength",
                            std::to_string(row.maxsidelength) + " is less than minsidelength " +
                                std::to_string(row.minsidelength));
    }
    return {};
}

// An empty sheet passes. Rows are dereferenced without a test, so a sheet built in code must hold
// no null pointers. For the last rule, an empty pattern with lengths 1 to 3 is refused, while one
// with lengths 2 to 3 is accepted because it cannot serve a one-tile section.
engine::Result<void> ValidateObstacleSheet(const ObstacleSheet& sheet, std::string_view file) {
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        const ObstacleSheetData& row = *sheet.dataArray[i];
        for (size_t k = 0; k < row.pattern.size(); ++k) {
            const int32_t value = row.pattern[k];
            // Both ends are included: 0 is accepted although it names no map.
            if (value < 0 || value > MAP_COUNT)
                return RowError(file, i, "pattern",
                                "entry " + std::to_string(k) + " is " + std::to_string(value) +
                                    ", map numbers run from 0 to " + std::to_string(MAP_COUNT));
        }
        if (row.minlength > row.maxlength)
            return RowError(file, i, "maxlength",
                            std::to_string(row.maxlength) + " is less than minlength " +
                                std::to_string(row.minlength) + ", so the row can never be chosen");
        // A one-tile section lays the first entry of its pattern; an empty one would have nothing to lay.
        if (row.pattern.empty() && row.minlength <= 1 && row.maxlength >= 1)
            return RowError(file, i, "pattern", "is empty but the row can be chosen for a one-tile section");
    }
    return {};
}

namespace {

// Serves rows of a sheet and single map files alike; for the latter i is WHOLE_FILE and the
// message has no row number.
engine::Result<void> ValidateObstacleMapRow(const ObstacleMapSheetData& row, std::string_view file,
                                            size_t i) {
    if (row.width < 1) return RowError(file, i, "width", std::to_string(row.width) + " is less than 1");
    if (row.height < 1) return RowError(file, i, "height", std::to_string(row.height) + " is less than 1");
    if (row.width > MAX_MAP_SIDE)
        return RowError(
            file, i, "width",
            std::to_string(row.width) + " is more than " + std::to_string(MAX_MAP_SIDE) + " cells");
    if (row.height > MAX_MAP_SIDE)
        return RowError(
            file, i, "height",
            std::to_string(row.height) + " is more than " + std::to_string(MAX_MAP_SIDE) + " cells");
    // Width 4 and height 3 need exactly 12 cells. A null data pointer counts as 0 cells and so
    // always fails, because both sides are at least 1 by now.
    const int64_t cells = static_cast<int64_t>(row.width) * row.height;
    const int64_t count = row.data ? static_cast<int64_t>(row.data->size()) : 0;
    if (count != cells)
        return RowError(
            file, i, "data",
            "has " + std::to_string(count) + " cells, width x height is " + std::to_string(cells));
    return {};
}

}  // namespace

// ParseSheet has already applied the upper limit to parsed text; it is repeated for sheets built
// in code. More rows than MAP_COUNT are accepted up to that limit.
engine::Result<void> ValidateObstacleMapSheet(const ObstacleMapSheet& sheet, std::string_view file) {
    if (sheet.dataArray.size() > MAX_MAP_ROWS)
        return FileError(file, "field \"dataArray\" has " + std::to_string(sheet.dataArray.size()) +
                                   " rows, at most " + std::to_string(MAX_MAP_ROWS) + " are allowed");
    if (sheet.dataArray.size() < static_cast<size_t>(MAP_COUNT))
        return FileError(file, "field \"dataArray\" has " + std::to_string(sheet.dataArray.size()) +
                                   " rows, the game needs " + std::to_string(MAP_COUNT) + " maps");
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        TRACK_CHECK(ValidateObstacleMapRow(sheet.dataArray[i], file, i));
    }
    return {};
}

engine::Result<ObstacleMapSheetData> ParseObstacleMapRow(std::string_view text, std::string_view file) {
    if (text.size() > MAX_MAP_FILE_BYTES)
        return FileError(file, "is " + std::to_string(text.size()) + " bytes, a map file may have at most " +
                                   std::to_string(MAX_MAP_FILE_BYTES));
    // With the last argument false, nlohmann reports bad input through a discarded value and does
    // not throw, so is_discarded must be tested before root is used.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return FileError(file, "not valid JSON");
    if (!root.is_object()) return FileError(file, "the top level must be an object");
    TRACK_TRY(row, ReadObstacleMapRow(RowReader(file, WHOLE_FILE, root)));
    TRACK_CHECK(ValidateObstacleMapRow(row, file, WHOLE_FILE));
    return row;
}

// Inside the three sheet parsers json is the text parameter and hides the nlohmann alias of the
// same name. Validation runs on the finished sheet, so a malformed later row is reported before a
// bad value in an earlier one.
engine::Result<StageSheet> ParseStageSheet(std::string_view json, std::string_view file) {
    TRACK_TRY(sheet, ParseSheet<StageSheetData>(json, file, MAX_STAGE_ROWS, ReadStageRow));
    TRACK_CHECK(ValidateStageSheet(sheet, file));
    return sheet;
}

engine::Result<ObstacleSheet> ParseObstacleSheet(std::string_view json, std::string_view file) {
    TRACK_TRY(sheet, ParseSheet<std::shared_ptr<const ObstacleSheetData>>(json, file, MAX_PATTERN_ROWS,
                                                                          ReadObstacleRow));
    TRACK_CHECK(ValidateObstacleSheet(sheet, file));
    return sheet;
}

engine::Result<ObstacleMapSheet> ParseObstacleMapSheet(std::string_view json, std::string_view file) {
    TRACK_TRY(sheet, ParseSheet<ObstacleMapSheetData>(json, file, MAX_MAP_ROWS, ReadObstacleMapRow));
    TRACK_CHECK(ValidateObstacleMapSheet(sheet, file));
    return sheet;
}

engine::Result<std::string> ReadTableText(const std::filesystem::path& assetsDir,
                                          std::string_view assetName) {
    const std::filesystem::path path = assetsDir / "data" / (std::string(assetName) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileError(std::string(assetName) + ".json", "cannot be read from " + path.string());
    // The error_code overload keeps file_size from throwing. If the size cannot be found, reading
    // goes ahead and ParseSheet still applies the same limit to the text.
    std::error_code error;
    if (const auto size = std::filesystem::file_size(path, error); !error && size > MAX_TABLE_BYTES)
        return FileError(std::string(assetName) + ".json", "is " + std::to_string(size) +
                                                               " bytes, a table may have at most " +
                                                               std::to_string(MAX_TABLE_BYTES));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each table is read and parsed before the next file is opened, so a broken StageDB is reported
// even when the others are absent. The cross-table check comes last because it needs all three.
engine::Result<LevelTables> LoadLevelTables(const std::filesystem::path& assetsDir) {
    LevelTables tables;
    TRACK_TRY(stageText, ReadTableText(assetsDir, STAGE_DB));
    TRACK_TRY(stageDB, ParseStageSheet(stageText));
    TRACK_TRY(mapText, ReadTableText(assetsDir, OBSTACLE_MAP_DB));
    TRACK_TRY(obstacleMapDB, ParseObstacleMapSheet(mapText));
    TRACK_TRY(obstacleText, ReadTableText(assetsDir, OBSTACLE_DB));
    TRACK_TRY(obstacleDB, ParseObstacleSheet(obstacleText));
    TRACK_CHECK(CheckLevelExtents(stageDB, obstacleDB, obstacleMapDB));
    // Moved only after CheckLevelExtents, which still reads these locals.
    tables.stageDB = std::move(stageDB);
    tables.obstacleMapDB = std::move(obstacleMapDB);
    tables.obstacleDB = std::move(obstacleDB);
    return tables;
}

#undef TRACK_TRY
#undef TRACK_CHECK

}  // namespace track
