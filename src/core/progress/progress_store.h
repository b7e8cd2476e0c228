#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/result.h"

namespace core {

using StoreEntries = std::vector<std::pair<std::string, std::string>>;

// The slice of the preference store that saved progress needs: read a text entry, and write several
// in one atomic commit so that the four progress entries never land half old and half new.
class ProgressStore {
public:
    virtual ~ProgressStore() = default;

    // Nothing when the key has no entry.
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;

    // The text form of an entry under `key` that is not text (a number), so that a reader expecting
    // text can tell a damaged entry from a missing one. Nothing when there is none.
    virtual std::optional<std::string> EntryOfAnotherKind(std::string_view) const { return std::nullopt; }

    // Every entry is written, in order, or none is; on failure the store is unchanged.
    virtual engine::Result<void> SetStrings(const StoreEntries& entries) = 0;
};

// Keeps entries in memory: the headless runs' store and the tests' fixture.
class MemoryProgressStore : public ProgressStore {
public:
    std::optional<std::string> GetString(std::string_view key) const override;
    engine::Result<void> SetStrings(const StoreEntries& entries) override;

    // Puts one entry in place without counting a commit, to prepare a scenario.
    void Put(std::string key, std::string value);
    bool Has(std::string_view key) const;
    int CommitCount() const { return commitCount_; }
    // While set, every commit fails and changes nothing, like a full disk.
    void SetFailCommits(bool fail) { failCommits_ = fail; }

private:
    std::map<std::string, std::string, std::less<>> entries_;
    int commitCount_ = 0;
    bool failCommits_ = false;
};

}  // namespace core
