#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/preference_store.h"

struct sqlite3;

namespace engine {

// The preference store on one SQLite file in the data folder. The database runs in WAL mode with
// full synchronous commits, so a crash or kill at any moment leaves either the state of the last
// finished Save or that of the Save in flight, never a broken file. All values are read into memory
// when the store opens; storage is touched only by Save (and by the destructor, which saves what is
// still pending, as platforms do when an app quits). A save never waits more than a few
// milliseconds for a lock another program holds: it fails, the changes stay pending, and the
// owner saves again between frames until the lock is gone.
class SqlitePreferenceStore : public PreferenceStore {
public:
    // A file that is not a usable preference database is logged and moved aside (to
    // "<file>.corrupt", ".corrupt.1", ...) and a fresh store is started in its place. Errors that
    // say nothing about the file's content (no permission, disk full) are returned instead, so that
    // a save is never thrown away because of them.
    static Result<std::unique_ptr<SqlitePreferenceStore>> Open(const std::filesystem::path& file);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::optional<PreferenceValue> Get(std::string_view key) const override;
    void Set(std::string_view key, PreferenceValue value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    Result<void> Save() override;

    bool HasPendingChanges() const { return deleteAllPending_ || !pending_.empty(); }
    std::optional<std::string> UnsavedChanges() const override;
    // Where an unusable file was moved, if that happened: found at Open, or a file that refused a
    // save for a reason of its own (a view or a trigger in place of the table), after which a fresh
    // file took every value the store holds.
    const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }

    // An open connection, closed when it goes.
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    using Database = std::unique_ptr<sqlite3, Closer>;

private:
    using ValueMap = std::map<std::string, PreferenceValue, std::less<>>;

    SqlitePreferenceStore(std::filesystem::path file, Database db, ValueMap values);

    struct WriteFailure {
        int code;  // SQLITE_OK when the pending changes were committed
        std::string step;
        std::string message;
    };
    // Commits the pending changes in one transaction, or changes nothing.
    WriteFailure WritePending();

    std::filesystem::path file_;
    Database db_;
    ValueMap values_;
    // A key mapped to nothing is a pending delete.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> pending_;
    bool deleteAllPending_ = false;
    std::optional<std::filesystem::path> movedAside_;
    // The last Save's failure while its changes wait in memory; a repeat is not logged again.
    std::optional<std::string> saveFailure_;
    int saveFailureCode_ = 0;
};

}  // namespace engine
