/*
 * Serves typed reads and writes from one map whose values are either an int or a string, so a key
 * holds one type at a time and the last write decides which.
 */
#include "services/key_value_store.h"

namespace services {

int MemoryKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    // The pointer is null when the entry holds text, so after SetString("n", "5") a GetInt("n", 1)
    // gives 1.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryKeyValueStore::SetInt(std::string_view key, int value) {
    entries_.insert_or_assign(std::string(key), value);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace services
