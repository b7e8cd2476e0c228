#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/analytics/fb_app_event.h"

namespace services {

// The engine's identifier of the running platform as an app event carries it ("Android", "IPhonePlayer",
// "LinuxPlayer", ...); a type of its own so that it stays distinct from a plain text parameter.
struct AppEventPlatform {
    std::string name;
    bool operator==(const AppEventPlatform&) const = default;
};

// One boxed parameter value. The constructors are exact on purpose: a text literal must not turn
// into a bool, and a double or a long must be narrowed by the caller on sight.
class AppEventValue {
public:
    using Storage = std::variant<std::int32_t, float, bool, std::string, AppEventPlatform>;

    AppEventValue(std::int32_t value) : value_(value) {}
    AppEventValue(float value) : value_(value) {}
    AppEventValue(bool value) : value_(value) {}
    AppEventValue(std::string value) : value_(std::move(value)) {}
    AppEventValue(std::string_view value) : value_(std::string(value)) {}
    AppEventValue(const char* value) : value_(std::string(value)) {}
    AppEventValue(AppEventPlatform value) : value_(std::move(value)) {}

    const Storage& Get() const { return value_; }
    FBAppEvent::ValueType Type() const;

    // Integers as JSON integers, floats as JSON floats (written with the float's own shortest digits,
    // not the double it widens to), bools as bools, texts and platforms as strings.
    nlohmann::ordered_json ToJson() const;
    // The value as a person reads it: "42", "0.5", "True" / "False", the text, the platform's name.
    std::string Text() const;

    bool operator==(const AppEventValue&) const = default;

private:
    Storage value_;
};

// The parameter set of one app event: keys in the order they were first set, each key once (setting
// a key again replaces its value in place).
class AppEventParams {
public:
    using Entry = std::pair<std::string, AppEventValue>;

    AppEventParams& Set(std::string key, AppEventValue value);
    AppEventParams& Set(FBAppEvent::PARAM param, AppEventValue value);

    const AppEventValue* Find(std::string_view key) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    // A JSON object with the keys in order.
    nlohmann::ordered_json ToJson() const;

private:
    std::vector<Entry> entries_;
};

// A float as the JSON number with its own shortest decimal digits (0.1f is 0.1, not 0.10000000149...).
nlohmann::ordered_json FloatToJson(float value);
// A float's shortest decimal text ("1", "0.5", "1e-05").
std::string FloatText(float value);

}  // namespace services
