#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace core {

// The top-level members of a JSON object in document order, values as the JSON reader gives them.
using JsonDict = nlohmann::ordered_map<std::string, nlohmann::ordered_json>;

// Small conversions the services share.
class Utils {
public:
    Utils() = delete;

    // The members of a JSON object text. Text that is not JSON, or JSON whose top level is not an
    // object, is an error for the caller; nothing is thrown.
    static engine::Result<JsonDict> JsonToDict(std::string_view strInputJson);
};

}  // namespace core
