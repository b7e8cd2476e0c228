/*
 * Keeps preferences in an ordered map, where Save merely raises a counter.
 */
#include "engine/platform/memory_preference_store.h"

namespace engine {

std::optional<PreferenceValue> MemoryPreferenceStore::Get(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void MemoryPreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // Overwrites an existing value, which a plain insert would leave unchanged.
    values_.insert_or_assign(std::string(key), std::move(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        // An absent key is no error.
        values_.erase(found);
    }
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
}

Result<void> MemoryPreferenceStore::Save() {
    ++saveCount_;
    return {};
}

}  // namespace engine
