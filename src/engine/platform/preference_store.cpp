/*
 * Turns the variant returned by the virtual Get into typed reads: each getter returns the value
 * only when the exact alternative is held, so an int read through GetFloat yields the default, not
 * a converted number.
 */
#include "engine/platform/preference_store.h"

namespace engine {

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto value = Get(key);
    if (value && std::holds_alternative<int>(*value)) {
        return std::get<int>(*value);
    }
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto value = Get(key);
    if (value && std::holds_alternative<float>(*value)) {
        return std::get<float>(*value);
    }
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = Get(key);
    if (value && std::holds_alternative<std::string>(*value)) {
        // Get returned an optional by value, so the text can be moved out of this local.
        return std::move(std::get<std::string>(*value));
    }
    return std::string(defaultValue);
}

}  // namespace engine
