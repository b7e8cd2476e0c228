#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/result.h"

namespace engine {

// A stored preference: a 32-bit int, a float or a text. A read asking for another type than the one
// stored gets its default, as if the key were absent.
using PreferenceValue = std::variant<int, float, std::string>;

// A key/value store of the player's preferences. Sets and deletes change memory at once (reads see
// them) and reach storage only on Save, which commits every pending change in one transaction: a
// group of keys written before one Save is stored all together or not at all.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<PreferenceValue> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, PreferenceValue value) = 0;
    virtual bool HasKey(std::string_view key) const { return Get(key).has_value(); }
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    [[nodiscard]] virtual Result<void> Save() = 0;
    // Why changes are still not in storage: the last Save failed (a lock held by another program,
    // a full disk) and they wait for the next. None while everything saved is stored, and for a
    // store without storage.
    virtual std::optional<std::string> UnsavedChanges() const { return std::nullopt; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
};

}  // namespace engine
