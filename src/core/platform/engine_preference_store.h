#pragma once

#include "core/progress/preference_store.h"
#include "engine/platform/preference_store.h"

namespace core {

// The platform's preference store (SQLite on desktop) seen as the core managers' store. It only
// observes the platform store: whoever owns that one puts the core services back (ResetServices)
// before it goes.
class EnginePreferenceStore : public PreferenceStore {
public:
    explicit EnginePreferenceStore(engine::PreferenceStore& store) : store_(store) {}

    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<std::string> EntryOfAnotherKind(std::string_view key) const override;
    // Sets every entry and commits them in the platform store's one transaction.
    engine::Result<void> SetStrings(const StoreEntries& entries) override;
    int GetInt(std::string_view key, int defaultValue) const override {
        return store_.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return store_.GetFloat(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override { store_.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { store_.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { store_.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
    engine::Result<void> Save() override { return store_.Save(); }

private:
    engine::PreferenceStore& store_;
};

}  // namespace core
