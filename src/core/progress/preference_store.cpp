/*
 * Keeps two maps: reads and writes work on the pending one, and a successful save copies it whole
 * over the committed one. A refused save leaves the committed map as it was, while changes already
 * pending stay readable.
 */
#include "core/progress/preference_store.h"

namespace core {

std::optional<std::string> MemoryPreferenceStore::GetString(std::string_view key) const {
    const auto found = pending_.find(key);
    if (found == pending_.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = pending_.find(key);
    if (found == pending_.end()) return defaultValue;
    // The lookup gives null when the entry holds another type, so an int read of a stored 2.5f
    // returns the default, with no conversion.
    const auto* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = pending_.find(key);
    if (found == pending_.end()) return defaultValue;
    const auto* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

engine::Result<void> MemoryPreferenceStore::SetStrings(const StoreEntries& entries) {
    // Tested before the first Put, so a refused write leaves the pending map untouched too.
    if (failCommits_) return engine::Error{"memory preference store: commit refused"};
    for (const auto& [key, value] : entries) Put(key, value);
    // Commits the whole pending map, including changes that earlier Set calls left unsaved.
    return Save();
}

engine::Result<void> MemoryPreferenceStore::Save() {
    if (failCommits_) return engine::Error{"memory preference store: commit refused"};
    committed_ = pending_;
    ++commitCount_;
    return {};
}

MemoryPreferenceStore MemoryPreferenceStore::CommittedCopy() const {
    // Both maps start from the committed one, so unsaved changes are dropped; the commit count and
    // the failure switch start afresh.
    MemoryPreferenceStore copy;
    copy.pending_ = committed_;
    copy.committed_ = committed_;
    return copy;
}

}  // namespace core
