/*
 * Parses JSON text and moves the members of its top-level object into an insertion-ordered map,
 * handing failures back as errors.
 */
#include "core/utils/utils.h"

#include "engine/base/json_text.h"

namespace core {

engine::Result<JsonDict> Utils::JsonToDict(std::string_view strInputJson) {
    auto parsed = engine::ParseJsonText<nlohmann::ordered_json>(strInputJson, "JsonToDict");
    if (!parsed) return engine::Error{parsed.error()};
    nlohmann::ordered_json root = std::move(*parsed);
    if (!root.is_object()) {
        return engine::Error{std::string("JsonToDict: expected a JSON object, got ") + root.type_name()};
    }
    JsonDict dict;
    // The values are moved out, so root is spent after this loop.
    for (auto& [key, value] : root.items()) dict.emplace(key, std::move(value));
    return dict;
}

}  // namespace core
