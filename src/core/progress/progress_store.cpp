/*
 * Serves text entries from a single map, where a write is readable as soon as it is made.
 */
#include "core/progress/progress_store.h"

namespace core {

std::optional<std::string> MemoryProgressStore::GetString(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    return found->second;
}

engine::Result<void> MemoryProgressStore::SetStrings(const StoreEntries& entries) {
    // Refusing before the loop is what makes the write all or nothing.
    if (failCommits_) return engine::Error{"memory store: commit refused"};
    // A key listed twice ends with its later value.
    for (const auto& [key, value] : entries) entries_[key] = value;
    ++commitCount_;
    return {};
}

void MemoryProgressStore::Put(std::string key, std::string value) {
    entries_[std::move(key)] = std::move(value);
}

bool MemoryProgressStore::Has(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

}  // namespace core
