/*
 * Keeps flags as ints in a borrowed preference store and saves after each write; both methods
 * first check whether the store has been detached.
 */
#include "services/engine_protected_store.h"

#include <string>

#include "core/log.h"
#include "engine/platform/preference_store.h"

namespace services {

bool EngineProtectedStore::GetBool(std::string_view key, bool defaultValue) const {
    if (!store_) return defaultValue;
    // The default takes the same int form, and a stored number other than 0 reads as true.
    return store_->GetInt(key, defaultValue ? 1 : 0) != 0;
}

void EngineProtectedStore::SetBool(std::string_view key, bool value) {
    if (!store_) {
        core::Log(core::LogLevel::Warning, "Prefs", std::string(key) + " not stored: the store is gone");
        return;
    }
    store_->SetInt(key, value ? 1 : 0);
    if (auto saved = store_->Save(); !saved) {
        core::Log(core::LogLevel::Error, "Prefs", std::string(key) + " not saved: " + saved.error());
    }
}

}  // namespace services
