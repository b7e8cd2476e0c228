/*
 * Holds the parameters of an app event and converts each value to JSON or to readable text.
 * AppEventParams keeps its entries in a vector searched from the front, which preserves the order
 * in which keys were first set. AppEventValue dispatches on the type it stores, and finite floats
 * go through FloatText in both conversions, so both start from the same digits.
 */
#include "services/analytics/app_event_params.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace services {

std::string FloatText(float value) {
    char buffer[32];
    // Writes no terminating zero, hence the use of the end pointer. The shortest form of a float
    // fits well within 32 characters, so the call cannot run out of room.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

nlohmann::ordered_json FloatToJson(float value) {
    // JSON has no NaN or infinity; null says "no number" without breaking the line.
    if (!std::isfinite(value)) return nullptr;
    // Going through text drops the widening noise: 0.1f becomes "0.1" and then the double nearest
    // 0.1.
    return std::strtod(FloatText(value).c_str(), nullptr);
}

FBAppEvent::ValueType AppEventValue::Type() const {
    using VT = FBAppEvent::ValueType;
    // The case numbers are positions in Storage; reordering its alternatives means changing them
    // here too.
    switch (value_.index()) {
        case 0:
            return VT::Integer;
        case 1:
            return VT::Float;
        case 2:
            return VT::Bool;
        case 3:
            return VT::Text;
        default:
            return VT::Platform;
    }
}

nlohmann::ordered_json AppEventValue::ToJson() const {
    struct Visitor {
        nlohmann::ordered_json operator()(std::int32_t v) const { return v; }
        nlohmann::ordered_json operator()(float v) const { return FloatToJson(v); }
        nlohmann::ordered_json operator()(bool v) const { return v; }
        nlohmann::ordered_json operator()(const std::string& v) const { return v; }
        nlohmann::ordered_json operator()(const AppEventPlatform& v) const { return v.name; }
    };
    return std::visit(Visitor{}, value_);
}

std::string AppEventValue::Text() const {
    struct Visitor {
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatText(v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const AppEventPlatform& v) const { return v.name; }
    };
    return std::visit(Visitor{}, value_);
}

// Setting a to 1, b to 2 and then a to 3 leaves a = 3, b = 2.
AppEventParams& AppEventParams::Set(std::string key, AppEventValue value) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& entry) { return entry.first == key; });
    if (it != entries_.end()) {
        it->second = std::move(value);
    } else {
        entries_.emplace_back(std::move(key), std::move(value));
    }
    return *this;
}

AppEventParams& AppEventParams::Set(FBAppEvent::PARAM param, AppEventValue value) {
    const auto text = StringValueOf(param);
    assert(text && "FBAppEvent::PARAM out of range");
    return Set(std::string(text.value_or("")), std::move(value));
}

// The pointer leads into the vector, so a later Set that adds an entry may invalidate it.
const AppEventValue* AppEventParams::Find(std::string_view key) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& entry) { return entry.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

nlohmann::ordered_json AppEventParams::ToJson() const {
    // Made an object up front so that an empty set becomes {} and not null.
    auto object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_) object[key] = value.ToJson();
    return object;
}

}  // namespace services
