#include "core/config/common_value.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"

namespace {

using Json = nlohmann::json;

engine::Error Broken(std::string_view fileName, const std::string& where) {
    return engine::Error{std::string(fileName) + ": " + where};
}

}  // namespace

float CommonValue::GetCommonValue(std::string_view key) const {
    for (const auto& row : dataArray) {
        if (row.key == key) return row.val;
    }
    return 0.0f;
}

engine::Result<CommonValue> CommonValue::Parse(std::string_view text, std::string_view fileName) {
    auto parsed = engine::ParseJsonText(text, fileName);
    if (!parsed) return engine::Error{parsed.error()};
    const Json& root = *parsed;
    if (!root.is_object()) return Broken(fileName, "the top level is not a JSON object");

    CommonValue table;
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
    if (rows == root.end() || rows->is_null()) return table;
    if (!rows->is_array()) return Broken(fileName, "field \"dataArray\" is not an array");

    for (std::size_t i = 0; i < rows->size(); ++i) {
        const Json& row = (*rows)[i];
        const std::string where = "dataArray[" + std::to_string(i) + "]";
        if (!row.is_object()) return Broken(fileName, where + ": the row is not a JSON object");
        const auto key = row.find("key");
        if (key == row.end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
            return Broken(fileName, where + ", field \"key\": missing or not a non-empty text");
        }
        const auto val = row.find("val");
        if (val == row.end() || !val->is_number()) {
            return Broken(fileName, where + " (\"" + key->get<std::string>() +
                                        "\"), field \"val\": missing or not a number");
        }
        const double value = val->get<double>();
        if (!std::isfinite(static_cast<float>(value))) {
            return Broken(fileName,
                          where + " (\"" + key->get<std::string>() + "\"), field \"val\": out of range");
        }
        table.dataArray.push_back({key->get<std::string>(), static_cast<float>(value)});
    }
    return table;
}
