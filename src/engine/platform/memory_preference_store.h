#pragma once

#include <map>
#include <string>

#include "engine/platform/preference_store.h"

namespace engine {

// A preference store that lives in memory only: for headless runs that must not touch the disk and
// for tests of code that reads and writes preferences. Save always succeeds and counts itself.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<PreferenceValue> Get(std::string_view key) const override;
    void Set(std::string_view key, PreferenceValue value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    Result<void> Save() override;

    int SaveCount() const { return saveCount_; }

private:
    std::map<std::string, PreferenceValue, std::less<>> values_;
    int saveCount_ = 0;
};

}  // namespace engine
