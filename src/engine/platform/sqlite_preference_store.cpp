#include "engine/platform/sqlite_preference_store.h"

#include <climits>

#include <sqlite3.h>

#include "engine/platform/kept_file.h"
#include "engine/platform/log.h"
#include "engine/platform/saves_storage.h"

namespace engine {
namespace {

constexpr const char* TAG = "prefs";
// Opening may wait for another program's lock: it happens once, before the first frame.
constexpr int OPEN_BUSY_MILLISECONDS = 2000;
// A save runs inside a frame: a lock held longer than this fails it, to be retried.
constexpr int SAVE_BUSY_MILLISECONDS = 5;

// These numbers are stored in the kind column, so changing one would make rows already on disk
// read as another type.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

// Why opening failed: the file's content is unusable (move it aside), or something else is wrong
// that moving the file would not fix and could lose a save over.
enum class Failure { Unusable, Other };

struct OpenFailure {
    Failure failure;
    std::string message;
};

bool IsContentFailure(int code) {
    // Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB, 267,
    // masks to 11, which is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string DescribeError(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db != nullptr) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && text != detail) {
            text += " (";
            text += detail;
            text += ")";
        }
    }
    return text;
}

// Runs a statement with no parameters; `onRow` sees each row.
template <class OnRow>
int Run(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        // A failed prepare leaves the statement null, so there is nothing to finalize.
        return code;
    }
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        onRow(statement);
    }
    sqlite3_finalize(statement);
    // Reaching the last row counts as SQLITE_OK, so callers compare against one success code. A
    // step that fails midway returns its own code, after onRow has already seen the earlier rows.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int Run(sqlite3* db, const char* sql) {
    return Run(db, sql, [](sqlite3_stmt*) {});
}

// Turns columns 1 and 2 (kind, value) into a typed value, or nothing when the two do not fit. The
// value column is declared without a type, so SQLite does not enforce the match and it has to be
// checked here.
std::optional<PreferenceValue> ReadValue(sqlite3_stmt* row) {
    const int kind = sqlite3_column_int(row, 1);
    // Read before the value itself, because an accessor that converts the column makes its
    // reported type undefined.
    const int type = sqlite3_column_type(row, 2);
    switch (static_cast<Kind>(kind)) {
        case Kind::Int: {
            if (type != SQLITE_INTEGER) {
                return std::nullopt;
            }
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            // SQLite integers have 64 bits: 3000000000 fits the column but not a 32-bit int, and
            // is refused rather than cut down.
            if (value < INT_MIN || value > INT_MAX) {
                return std::nullopt;
            }
            return PreferenceValue(static_cast<int>(value));
        }
        case Kind::Float:
            // A whole number stored as an integer, such as 2, is accepted too and reads as 2.0f.
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
                return std::nullopt;
            }
            return PreferenceValue(static_cast<float>(sqlite3_column_double(row, 2)));
        case Kind::Text: {
            if (type != SQLITE_TEXT) {
                return std::nullopt;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            // The length comes from the byte count, so a zero byte inside the text does not end
            // it.
            return PreferenceValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
        }
    }
    // A kind outside 0 to 2 matches no case and ends here.
    return std::nullopt;
}

struct Opened {
    SqlitePreferenceStore::Database db;
    std::map<std::string, PreferenceValue, std::less<>> values;
};

OpenFailure FailureOf(sqlite3* db, int code, const std::string& step) {
    return OpenFailure{IsContentFailure(code) ? Failure::Unusable : Failure::Other,
                       step + ": " + DescribeError(db, code)};
}

// Opens (or creates) the file in WAL mode with synchronous=FULL: a commit is durable once Save
// returns, and an interrupted commit is simply absent on the next open. A platform that copies
// whole files to their storage asks for a journal that leaves no second file behind.
std::optional<OpenFailure> Connect(const std::filesystem::path& file, SqlitePreferenceStore::Database& db) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(
        file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    db.reset(raw);
    if (code != SQLITE_OK) return FailureOf(db.get(), code, "open");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), OPEN_BUSY_MILLISECONDS);
    const std::string journal = std::string("PRAGMA journal_mode=") + SavesJournalMode();
    if (const int mode = Run(db.get(), journal.c_str()); mode != SQLITE_OK) {
        return FailureOf(db.get(), mode, "journal mode");
    }
    if (const int sync = Run(db.get(), "PRAGMA synchronous=FULL"); sync != SQLITE_OK) {
        return FailureOf(db.get(), sync, "synchronous mode");
    }
    return std::nullopt;
}

std::optional<OpenFailure> CheckIntegrity(sqlite3* db) {
    std::string check;
    const int code = Run(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
        if (check.empty()) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            check = text != nullptr ? text : "";
        }
    });
    if (code != SQLITE_OK) return FailureOf(db, code, "integrity check");
    if (check != "ok") return OpenFailure{Failure::Unusable, "integrity check: " + check};
    return std::nullopt;
}

// A file that was there already must hold the preference table: an empty file or a database without
// it is a damaged store, not a first run.
std::optional<OpenFailure> CheckStoredTable(sqlite3* db, bool existed, bool wasEmpty) {
    int tables = 0;
    const int code = Run(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'",
                         [&](sqlite3_stmt* row) { tables = sqlite3_column_int(row, 0); });
    if (code != SQLITE_OK) return FailureOf(db, code, "schema check");
    if (existed && tables == 0) {
        return OpenFailure{Failure::Unusable,
                           wasEmpty ? "the file is empty" : "schema check: there is no \"prefs\" table"};
    }
    return std::nullopt;
}

// Saves must land in a plain table: a view refuses them and a trigger may refuse them or drop them
// without a word, so a file with either is as unusable as a broken one.
std::optional<OpenFailure> EnsurePlainTable(sqlite3* db) {
    int code = Run(db,
                   "CREATE TABLE IF NOT EXISTS prefs ("
                   "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
    if (code != SQLITE_OK) return FailureOf(db, code, "create table");
    std::string form;
    int triggers = 0;
    code =
        Run(db,
            "SELECT type, (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'prefs') "
            "FROM sqlite_master WHERE name = 'prefs'",
            [&](sqlite3_stmt* row) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
                form = text != nullptr ? text : "";
                triggers = sqlite3_column_int(row, 1);
            });
    if (code != SQLITE_OK) return FailureOf(db, code, "schema check");
    if (form != "table" || triggers > 0) {
        return OpenFailure{Failure::Unusable, "schema check: \"prefs\" is " +
                                                  (form != "table" ? "a " + form : "a table with triggers") +
                                                  ", not a plain table"};
    }
    return std::nullopt;
}

std::optional<OpenFailure> ReadValues(sqlite3* db,
                                      std::map<std::string, PreferenceValue, std::less<>>& values) {
    int skipped = 0;
    const int code = Run(db, "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* row) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (keyText == nullptr) {
            ++skipped;
            return;
        }
        const std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        auto value = ReadValue(row);
        if (!value) {
            // A value of another type than its kind (an integer or a blob where text belongs) is
            // kept as the text it holds: whoever reads the key then finds it damaged, keeps a copy
            // and logs it, instead of taking it as absent and writing over it unseen.
            const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            if (raw == nullptr) {
                Log::Warning(TAG, "stored preference \"" + key + "\" has no value and is ignored");
                return;
            }
            Log::Warning(TAG, "stored preference \"" + key +
                                  "\" holds a value of another type than its kind " +
                                  std::to_string(sqlite3_column_int(row, 1)) + "; it is read as text");
            value = PreferenceValue(std::string(raw, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
        }
        values.insert_or_assign(key, std::move(*value));
    });
    if (code != SQLITE_OK) {
        // A table of the right name but another shape is as unusable as a broken file.
        OpenFailure failure{Failure::Unusable, "read values: " + DescribeError(db, code)};
        if (!IsContentFailure(code) && (code & 0xff) != SQLITE_ERROR) {
            failure.failure = Failure::Other;
        }
        return failure;
    }
    if (skipped > 0) {
        Log::Warning(TAG, std::to_string(skipped) + " stored preference(s) without a key are ignored");
    }
    return std::nullopt;
}

// Opens the file and reads every value; on failure the connection closes as it goes.
std::variant<Opened, OpenFailure> TryOpen(const std::filesystem::path& file) {
    Opened opened;
    std::error_code absent;
    const bool existed = std::filesystem::exists(file, absent);
    const bool wasEmpty = existed && std::filesystem::file_size(file, absent) == 0;
    if (auto failed = Connect(file, opened.db)) return *failed;
    if (auto failed = CheckIntegrity(opened.db.get())) return *failed;
    if (auto failed = CheckStoredTable(opened.db.get(), existed, wasEmpty)) return *failed;
    if (auto failed = EnsurePlainTable(opened.db.get())) return *failed;
    if (auto failed = ReadValues(opened.db.get(), opened.values)) return *failed;
    sqlite3_busy_timeout(opened.db.get(), SAVE_BUSY_MILLISECONDS);
    return opened;
}

// For "prefs.db" this tries "prefs.db.corrupt", then "prefs.db.corrupt.1", "prefs.db.corrupt.2"
// and so on, because a rename onto an existing name would replace an earlier copy.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    std::error_code ignored;
    for (int n = 0;; ++n) {
        std::filesystem::path candidate = file;
        candidate += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        if (!std::filesystem::exists(candidate, ignored)) {
            return candidate;
        }
    }
}

// Callers must have closed their connection first. The journal files follow the database under the
// same new name, so the set that was moved still belongs together.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = FreeAsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    // Nothing has been moved at this point, so the caller can report the error with the file still
    // in its place.
    if (error) {
        return Error{"cannot move " + file.string() + " aside: " + error.message()};
    }
    // The journal files belong to the broken database; a fresh one must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        if (std::filesystem::exists(companion, error)) {
            std::filesystem::path companionAside = aside;
            companionAside += suffix;
            std::filesystem::rename(companion, companionAside, error);
            if (error) {
                // A journal that cannot be renamed is deleted instead, and the move as a whole
                // still counts as done.
                std::filesystem::remove(companion, error);
            }
        }
    }
    return aside;
}

}  // namespace

void SqlitePreferenceStore::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Result<std::unique_ptr<SqlitePreferenceStore>> SqlitePreferenceStore::Open(
    const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        MoveSymlinkAside(companion);
    }
    auto attempt = TryOpen(file);
    std::optional<std::filesystem::path> movedAside;
    if (auto* failure = std::get_if<OpenFailure>(&attempt)) {
        if (failure->failure == Failure::Other) {
            return Error{"cannot open the preference file " + file.string() + ": " + failure->message};
        }
        auto aside = MoveAside(file);
        if (!aside) {
            return Error{"the preference file " + file.string() + " is unusable (" + failure->message +
                         ") and " + aside.error()};
        }
        Log::Error(TAG, "the preference file " + file.string() + " is unusable (" + failure->message +
                            "); it was moved to " + aside->string() + " and preferences start empty");
        movedAside = *aside;
        attempt = TryOpen(file);
        if (auto* again = std::get_if<OpenFailure>(&attempt)) {
            return Error{"cannot create a fresh preference file " + file.string() + ": " + again->message};
        }
    }
    Opened& opened = std::get<Opened>(attempt);
    auto store = std::unique_ptr<SqlitePreferenceStore>(
        new SqlitePreferenceStore(file, std::move(opened.db), std::move(opened.values)));
    store->movedAside_ = std::move(movedAside);
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Database db, ValueMap values)
    : file_(std::move(file)), db_(std::move(db)), values_(std::move(values)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (HasPendingChanges()) {
        const Result<void> saved = Save();
        // A destructor has no way to return the error, so it can only be logged.
        if (!saved) {
            Log::Error(TAG, "preferences changed since the last save are lost: " + saved.error());
        }
    }
}

// Answers from memory, so a value is visible as soon as Set returns, saved or not.
std::optional<PreferenceValue> SqlitePreferenceStore::Get(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void SqlitePreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // The value is copied here and moved on the next line; in the other order values_ would
    // receive a moved-from text.
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
    }
    // Noted even when memory does not hold the key: a row that was ignored on loading, such as one
    // without a value, can still be on disk.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePreferenceStore::DeleteAll() {
    values_.clear();
    // Earlier changes are pointless once the table is wiped. Set "a", DeleteAll, Set "b" leaves
    // the flag and "b" pending, and the save ends with "b" alone.
    pending_.clear();
    deleteAllPending_ = true;
}

namespace {

// Whether a failed write says something is wrong with the file itself (its schema, a constraint
// someone added, damage), so that a fresh file would take the save; a full disk or a lock would not.
bool IsFileFault(int code) {
    const int primary = code & 0xff;
    return IsContentFailure(code) || primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT ||
           primary == SQLITE_MISMATCH;
}

}  // namespace

std::optional<std::string> SqlitePreferenceStore::UnsavedChanges() const {
    if (!HasPendingChanges()) return std::nullopt;
    return saveFailure_;
}

Result<void> SqlitePreferenceStore::Save() {
    if (!HasPendingChanges()) {
        return {};
    }
    const WriteFailure failure = WritePending();
    if (failure.code == SQLITE_OK) {
        SavesWritten();
        if (saveFailure_) {
            Log::Info(TAG,
                      "the preferences held back since a failed save are now stored in " + file_.string());
            saveFailure_.reset();
            saveFailureCode_ = 0;
        }
        return {};
    }
    const std::string message = "saving preferences failed at " + failure.step + ": " + failure.message;
    // A save retried while the same lock or the same full disk lasts says nothing new.
    const bool repeat = saveFailure_ && saveFailureCode_ == failure.code;
    if (!repeat) {
        const bool locked = (failure.code & 0xff) == SQLITE_BUSY || (failure.code & 0xff) == SQLITE_LOCKED;
        Log::Error(TAG,
                   message + (locked ? "; another program holds the file, the changes are kept and saved "
                                       "once it lets go"
                                     : "; the changes are kept and saved again"));
    }
    saveFailure_ = message;
    saveFailureCode_ = failure.code;
    if (!IsFileFault(failure.code)) {
        return Error{message};
    }
    // The file refuses every save, now and in every later run: it goes aside like a broken one, and a
    // fresh file takes everything the store holds.
    db_.reset();
    auto aside = MoveAside(file_);
    if (!aside) {
        return Error{message + "; " + aside.error()};
    }
    auto attempt = TryOpen(file_);
    if (auto* again = std::get_if<OpenFailure>(&attempt)) {
        return Error{message + "; cannot create a fresh preference file: " + again->message};
    }
    db_ = std::move(std::get<Opened>(attempt).db);
    movedAside_ = *aside;
    Log::Error(TAG, "the preference file " + file_.string() + " refused the save; it was moved to " +
                        aside->string() + " and a fresh file holds the preferences");
    pending_.clear();
    for (const auto& [key, value] : values_) {
        pending_.insert_or_assign(key, value);
    }
    deleteAllPending_ = false;
    const WriteFailure retry = WritePending();
    if (retry.code != SQLITE_OK) {
        const std::string again =
            "saving preferences to the fresh file failed at " + retry.step + ": " + retry.message;
        Log::Error(TAG, again);
        saveFailure_ = again;
        saveFailureCode_ = retry.code;
        return Error{again};
    }
    saveFailure_.reset();
    saveFailureCode_ = 0;
    return {};
}

SqlitePreferenceStore::WriteFailure SqlitePreferenceStore::WritePending() {
    sqlite3* db = db_.get();
    auto fail = [&](int code, const char* step) -> WriteFailure {
        // Captured before the rollback, which would replace the connection's error text. If BEGIN
        // itself failed, the rollback fails too and its code is ignored.
        WriteFailure failure{code, step, DescribeError(db, code)};
        Run(db, "ROLLBACK");
        return failure;
    };
    // IMMEDIATE takes the write lock now, so a locked database fails here and not halfway through
    // the changes.
    int code = Run(db, "BEGIN IMMEDIATE");
    if (code != SQLITE_OK) {
        return fail(code, "begin");
    }
    // Has to run before the loop below, or it would also remove keys set after DeleteAll.
    if (deleteAllPending_ && (code = Run(db, "DELETE FROM prefs")) != SQLITE_OK) {
        return fail(code, "delete all");
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    if ((code = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1,
                                   &upsert, nullptr)) != SQLITE_OK ||
        (code = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &remove, nullptr)) !=
            SQLITE_OK) {
        // Finalizing a null statement does nothing, so this holds whichever of the two prepares
        // failed.
        sqlite3_finalize(upsert);
        return fail(code, "prepare");
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* statement = value ? upsert : remove;
        // A statement that has run must be reset before it accepts new bindings; on first use this
        // has no effect.
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (const int* number = std::get_if<int>(&*value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
                sqlite3_bind_int64(statement, 3, *number);
            } else if (const float* real = std::get_if<float>(&*value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
                // A finite float widens to double without loss, so reading it back gives the same
                // value.
                sqlite3_bind_double(statement, 3, *real);
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Text));
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        code = sqlite3_step(statement);
        // Deleting a key that has no row also ends in SQLITE_DONE, so it is not an error.
        if (code != SQLITE_DONE) {
            sqlite3_finalize(upsert);
            sqlite3_finalize(remove);
            return fail(code, "write");
        }
    }
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if ((code = Run(db, "COMMIT")) != SQLITE_OK) {
        return fail(code, "commit");
    }
    // Cleared only after the commit succeeded; each failure above returns with the pending changes
    // kept.
    pending_.clear();
    deleteAllPending_ = false;
    return WriteFailure{SQLITE_OK, {}, {}};
}

}  // namespace engine
