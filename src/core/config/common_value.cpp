/*
 * Reads a table of named numbers from JSON and decides in two steps whether the game can run on
 * it. Parse checks the shape of the text and the types of its fields, while CheckPlayable holds
 * the rows against the list of rules. LoadPlayable does both, so a table it returns has every key
 * in the rules, with values in range. Each step stops at the first problem and reports the file
 * and the place in it.
 */
#include "core/config/common_value.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"
#include "engine/platform/assets.h"

namespace core {

namespace {

using Json = nlohmann::json;

engine::Error Broken(std::string_view fileName, const std::string& where) {
    return engine::Error{std::string(fileName) + ": " + where};
}

}  // namespace

// Searches the rows in order, so the first row wins if a key is repeated. An absent key gives 0
// without an error, which is why a table should pass CheckPlayable before it is read.
float CommonValue::GetCommonValue(std::string_view key) const {
    for (const auto& row : dataArray) {
        if (row.key == key) return row.val;
    }
    return 0.0f;
}

namespace {

// Speeds are distances per physics step. Above one unit a step the runner would jump over trigger
// volumes (jewels, walls' pass volumes, the goal) and a level could never end.
constexpr float MAX_SPEED_PER_STEP = 1.0f;
constexpr float MAX_BOOST_SECONDS = 60.0f;
// Prices and rewards are jewel counts kept as ints; a billion leaves room to add without overflow.
constexpr float MAX_JEWELS = 1e9f;

// Each row holds the key, the lowest and highest value, whether the lowest itself is allowed, and
// whether the value must be whole; the highest is allowed in all of them. So 0 is refused for
// "defaultSpeed" but accepted for "accAmount". Adding a row makes its key compulsory in the data,
// and removing one makes the key an error there.
constexpr CommonValueRule RULES[] = {
    {"defaultSpeed", 0.0f, MAX_SPEED_PER_STEP, false, false},
    {"maxSpeed", 0.0f, MAX_SPEED_PER_STEP, false, false},
    {"accAmount", 0.0f, MAX_SPEED_PER_STEP, true, false},
    {"boostSpeed", 0.0f, MAX_SPEED_PER_STEP, false, false},
    {"boostTime", 0.0f, MAX_BOOST_SECONDS, true, false},
    {"jewelProp", 0.0f, 1.0f, true, false},
    {"groundInsertProp", 0.0f, 1.0f, true, false},
    {"skinPrice1", 0.0f, MAX_JEWELS, true, true},
    {"skinPrice2", 0.0f, MAX_JEWELS, true, true},
    {"adRewardAmount", 0.0f, MAX_JEWELS, true, true},
};

std::string NumberText(float value) {
    std::string text = std::to_string(value);
    // "0.250000" reads better as "0.25".
    if (text.find('.') != std::string::npos) {
        // The search for the last character that is not '0' stops at the point at the latest, so
        // zeros of the whole part survive: "100.000000" becomes "100." and then "100".
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

std::span<const CommonValueRule> CommonValueRules() {
    return RULES;
}

// Goes over the data first, for unknown keys and bad values, and then over the rules, for missing
// keys. Both passes are needed, as neither notices what the other looks for.
engine::Result<void> CommonValue::CheckPlayable(std::string_view fileName) const {
    for (std::size_t i = 0; i < dataArray.size(); ++i) {
        const CommonValueData& row = dataArray[i];
        const std::string where = "dataArray[" + std::to_string(i) + "] (\"" + row.key + "\")";
        const CommonValueRule* rule = nullptr;
        for (const CommonValueRule& candidate : RULES) {
            // The search runs on after a match, which makes no difference while the keys in the
            // rules are distinct.
            if (candidate.key == row.key) rule = &candidate;
        }
        if (rule == nullptr) return Broken(fileName, where + ", field \"key\": the game reads no such key");
        // A value that is not a number fails either comparison and is therefore reported as out of
        // range.
        const bool aboveLowest = rule->lowestIncluded ? row.val >= rule->lowest : row.val > rule->lowest;
        if (!aboveLowest || row.val > rule->highest) {
            // The wording shows whether the lowest value counts: "from 0 to 1" includes 0, "above
            // 0 up to 1" does not.
            const std::string range = (rule->lowestIncluded ? "from " : "above ") + NumberText(rule->lowest) +
                                      (rule->lowestIncluded ? " to " : " up to ") + NumberText(rule->highest);
            return Broken(fileName,
                          where + ", field \"val\": " + NumberText(row.val) + " is outside " + range);
        }
        // Catches a price such as 99.5, which lies within its range but is no count of jewels.
        if (rule->whole && row.val != std::trunc(row.val)) {
            return Broken(fileName,
                          where + ", field \"val\": " + NumberText(row.val) + " is not a whole number");
        }
    }
    // A table without rows passes the loop above and is refused here, at the first key of the
    // rules.
    for (const CommonValueRule& rule : RULES) {
        bool present = false;
        for (const CommonValueData& row : dataArray) present |= row.key == rule.key;
        if (!present) {
            return Broken(fileName, "field \"dataArray\": no row has the key \"" + std::string(rule.key) +
                                        "\", which the game reads");
        }
    }
    return {};
}

engine::Result<CommonValue> CommonValue::Parse(std::string_view text, std::string_view fileName) {
    auto parsed = engine::ParseJsonText(text, fileName);
    if (!parsed) return engine::Error{parsed.error()};
    const Json& root = *parsed;
    if (!root.is_object()) return Broken(fileName, "the top level is not a JSON object");

    CommonValue table;
    // Both names are optional: a missing one leaves the member as it was constructed, but one that
    // is present must be a text, and null is not.
    const std::pair<const char*, std::string*> texts[] = {{"SheetName", &table.SheetName},
                                                          {"WorksheetName", &table.WorksheetName}};
    for (const auto& [field, target] : texts) {
        const auto found = root.find(field);
        if (found == root.end()) continue;
        if (!found->is_string())
            return Broken(fileName, std::string("field \"") + field + "\" is not a text");
        *target = found->get<std::string>();
    }

    const auto rows = root.find("dataArray");
    // A missing or null array is a table without rows, not a parse error; CheckPlayable is what
    // refuses it.
    if (rows == root.end() || rows->is_null()) return table;
    if (!rows->is_array()) return Broken(fileName, "field \"dataArray\" is not an array");

    for (std::size_t i = 0; i < rows->size(); ++i) {
        const Json& row = (*rows)[i];
        const std::string where = "dataArray[" + std::to_string(i) + "]";
        if (!row.is_object()) return Broken(fileName, where + ": the row is not a JSON object");
        const auto key = row.find("key");
        // The order of the tests matters: get_ref throws on a value of another type, so it may run
        // only after is_string.
        if (key == row.end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
            return Broken(fileName, where + ", field \"key\": missing or not a non-empty text");
        }
        const auto val = row.find("val");
        if (val == row.end() || !val->is_number()) {
            return Broken(fileName, where + " (\"" + key->get<std::string>() +
                                        "\"), field \"val\": missing or not a number");
        }
        // The check is made on the narrowed value, because a number can be finite as a double and
        // not as a float: 1e39 is refused here.
        const double value = val->get<double>();
        if (!std::isfinite(static_cast<float>(value))) {
            return Broken(fileName,
                          where + " (\"" + key->get<std::string>() + "\"), field \"val\": out of range");
        }
        table.dataArray.push_back({key->get<std::string>(), static_cast<float>(value)});
    }
    return table;
}

engine::Result<CommonValue> CommonValue::LoadPlayable(const engine::AssetSource& assets) {
    // Used for error messages only; the asset itself is asked for by its name without the
    // extension.
    constexpr std::string_view FILE_NAME = "CommonValueDB.json";
    auto text = assets.LoadData("CommonValueDB");
    if (!text) return engine::Error{text.error()};
    auto table = Parse(*text, FILE_NAME);
    if (!table) return table;
    // The check's result has no table in it, so its error is wrapped anew to fit this return type.
    if (auto playable = table->CheckPlayable(FILE_NAME); !playable) return engine::Error{playable.error()};
    return table;
}

}  // namespace core
