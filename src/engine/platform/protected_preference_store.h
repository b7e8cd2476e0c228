#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/platform/preference_store.h"

namespace engine {

// A tamper-evident preference store on top of another store. Each value is kept as text together
// with an HMAC-SHA256 tag over its key, type and value under a key from the settings; a value whose
// tag does not match (edited by hand, copied from another key, written by something else) reads
// as absent and is logged once. It cannot stop anyone deleting a value, only changing it.
class ProtectedPreferenceStore : public PreferenceStore {
public:
    ProtectedPreferenceStore(std::unique_ptr<PreferenceStore> storage, std::string hmacKey);

    std::optional<PreferenceValue> Get(std::string_view key) const override;
    void Set(std::string_view key, PreferenceValue value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    Result<void> Save() override;
    std::optional<std::string> UnsavedChanges() const override { return storage_->UnsavedChanges(); }

    // The text stored for `value` under `key`; tests use it to forge and check entries.
    std::string Seal(std::string_view key, const PreferenceValue& value) const;

private:
    std::string Tag(std::string_view key, char type, std::string_view text) const;

    std::unique_ptr<PreferenceStore> storage_;
    std::string hmacKey_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
