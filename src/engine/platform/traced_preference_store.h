#pragma once

#include <memory>

#include "engine/platform/preference_store.h"
#include "engine/trace/trace_writer.h"

namespace engine {

// Writes a "prefs" trace line for every set, delete and save, then passes the call on.
// The trace writer is owned by the app and outlives every store.
class TracedPreferenceStore : public PreferenceStore {
public:
    TracedPreferenceStore(std::unique_ptr<PreferenceStore> inner, TraceWriter& trace);

    std::optional<PreferenceValue> Get(std::string_view key) const override { return inner_->Get(key); }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    void Set(std::string_view key, PreferenceValue value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    Result<void> Save() override;
    std::optional<std::string> UnsavedChanges() const override { return inner_->UnsavedChanges(); }

    PreferenceStore& Inner() { return *inner_; }

private:
    std::unique_ptr<PreferenceStore> inner_;
    TraceWriter& trace_;
};

}  // namespace engine
