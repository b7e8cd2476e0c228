#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/progress/progress_store.h"
#include "engine/base/result.h"

namespace core {

// The preference store as the core managers use it: typed entries with defaults, changes kept in
// memory until Save commits them together, and the atomic multi-entry write of the saved progress.
// The app backs it with the platform's SQLite store; headless runs and tests use the memory one.
class PreferenceStore : public ProgressStore {
public:
    // A read asking for another type than the one stored gets its default, as if the key were absent.
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Commits every change made since the last commit, all together or none.
    [[nodiscard]] virtual engine::Result<void> Save() = 0;

    std::string GetStringOr(std::string_view key, std::string_view defaultValue) const {
        auto value = GetString(key);
        return value ? std::move(*value) : std::string(defaultValue);
    }
};

// Keeps entries in memory: the store of headless runs and the tests' fixture. Entries written by
// Set* are visible at once and count as stored once Save succeeds; a failing store (SetFailCommits)
// refuses Save and SetStrings and keeps its last committed state.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<std::string> GetString(std::string_view key) const override;
    engine::Result<void> SetStrings(const StoreEntries& entries) override;
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetInt(std::string_view key, int value) override { Put(key, value); }
    void SetFloat(std::string_view key, float value) override { Put(key, value); }
    void SetString(std::string_view key, std::string_view value) override { Put(key, std::string(value)); }
    bool HasKey(std::string_view key) const override { return pending_.find(key) != pending_.end(); }
    engine::Result<void> Save() override;

    // What a new run would read: the entries committed so far.
    MemoryPreferenceStore CommittedCopy() const;
    int CommitCount() const { return commitCount_; }
    void SetFailCommits(bool fail) { failCommits_ = fail; }

private:
    using Value = std::variant<int, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    void Put(std::string_view key, Value value) { pending_[std::string(key)] = std::move(value); }

    Entries pending_;
    Entries committed_;
    int commitCount_ = 0;
    bool failCommits_ = false;
};

}  // namespace core
