/*
 * Translates between the typed entries of the platform store and the string view of them that the
 * core managers use.
 */
#include "core/platform/engine_preference_store.h"

namespace core {

std::optional<std::string> EnginePreferenceStore::GetString(std::string_view key) const {
    const auto value = store_.Get(key);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    return std::nullopt;
}

// Complements GetString: a stored int 7 gives nothing there and "7" here, while a string entry
// gives nothing here.
std::optional<std::string> EnginePreferenceStore::EntryOfAnotherKind(std::string_view key) const {
    const auto value = store_.Get(key);
    if (!value) return std::nullopt;
    if (const auto* number = std::get_if<int>(&*value)) return std::to_string(*number);
    if (const auto* real = std::get_if<float>(&*value)) return std::to_string(*real);
    return std::nullopt;
}

engine::Result<void> EnginePreferenceStore::SetStrings(const StoreEntries& entries) {
    for (const auto& [key, value] : entries) store_.SetString(key, value);
    // One save follows all the sets, and its result is the only error reported.
    return store_.Save();
}

}  // namespace core
