#include "core/utils/utils.h"

engine::Result<JsonDict> Utils::JsonToDict(std::string_view strInputJson) {
    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(strInputJson);
    } catch (const nlohmann::ordered_json::parse_error& error) {
        return engine::Error{std::string("JsonToDict: not valid JSON: ") + error.what()};
    }
    if (!root.is_object()) {
        return engine::Error{std::string("JsonToDict: expected a JSON object, got ") + root.type_name()};
    }
    JsonDict dict;
    for (auto& [key, value] : root.items()) dict.emplace(key, std::move(value));
    return dict;
}
