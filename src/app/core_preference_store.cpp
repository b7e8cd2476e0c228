/*
 * Lets the core read and write strings in the engine's preference store, treating a batch of
 * writes as one unit. A stored value of another type reads as absent.
 */
#include "app/core_preference_store.h"

#include <utility>
#include <vector>

namespace app {

std::optional<std::string> CorePreferenceStore::GetString(std::string_view key) const {
    const auto value = store_.Get(key);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    return std::nullopt;
}

engine::Result<void> CorePreferenceStore::SetStrings(const core::StoreEntries& entries) {
    std::vector<std::pair<std::string, std::optional<engine::PreferenceValue>>> before;
    before.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        before.emplace_back(key, store_.Get(key));
        store_.SetString(key, value);
    }
    auto saved = store_.Save();
    if (!saved) {
        // Undone newest first: if a key comes twice, its second snapshot already holds the first
        // new value, so the oldest must go back last.
        for (auto it = before.rbegin(); it != before.rend(); ++it) {
            if (it->second) {
                store_.Set(it->first, *it->second);
            } else {
                store_.DeleteKey(it->first);
            }
        }
    }
    return saved;
}

}  // namespace app
