/*
 * Turns a payload into JSON for the trace by visiting the variant that holds it. Plain values
 * convert directly, while records go through a process-wide table of converters keyed by type,
 * filled by RegisterConverter and read by ToJson.
 */
#include "core/events/event_payload.h"

#include <unordered_map>

#include "core/type_name.h"

namespace core {

namespace {

std::unordered_map<std::type_index, EventPayload::Converter>& Converters() {
    // Built on first use, so a converter may be registered during static initialisation of another
    // source file.
    static std::unordered_map<std::type_index, EventPayload::Converter> converters;
    return converters;
}

}  // namespace

void EventPayload::RegisterConverter(std::type_index type, Converter convert) {
    Converters()[type] = std::move(convert);
}

nlohmann::ordered_json EventPayload::ToJson() const {
    struct Visitor {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(int value) const { return value; }
        // JSON keeps the float as a double, so 0.1f is written as 0.10000000149011612.
        nlohmann::ordered_json operator()(float value) const { return value; }
        nlohmann::ordered_json operator()(bool value) const { return value; }
        nlohmann::ordered_json operator()(DIRECTION value) const { return static_cast<int>(value); }
        nlohmann::ordered_json operator()(const glm::vec2& value) const {
            return nlohmann::ordered_json::array({value.x, value.y});
        }
        nlohmann::ordered_json operator()(const glm::vec3& value) const {
            return nlohmann::ordered_json::array({value.x, value.y, value.z});
        }
        nlohmann::ordered_json operator()(const std::string& value) const { return value; }
        nlohmann::ordered_json operator()(const Record& record) const {
            const auto found = Converters().find(std::type_index(*record.type));
            // The key is the record's exact type, which makes the converter's cast from void
            // pointer valid.
            if (found != Converters().end()) return found->second(record.value.get());
            return nlohmann::ordered_json{{"record", core::ShortTypeName(*record.type)}};
        }
    };
    return std::visit(Visitor{}, value_);
}

}  // namespace core
