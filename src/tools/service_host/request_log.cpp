/*
 * Stores each received request as one row of a SQLite table and reads rows back by path prefix. A
 * request is first written with Add, whose returned id is later given to SetStatus once the
 * outcome is known; Find and Clear work on the same table. Header and form lists are kept as JSON
 * text and the body as a blob. The connection is shared by the server's threads, so the public
 * operations on it hold one mutex from start to end.
 */
#include "tools/service_host/request_log.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace tools {
namespace {

// Writes an array of two-element arrays rather than an object, because an object would lose
// repeated names and the order of arrival: A=1 then A=2 becomes [["A","1"],["A","2"]].
std::string PairsToJson(const HeaderPairs& pairs) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& [name, value] : pairs) array.push_back(nlohmann::json::array({name, value}));
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // the default handler would throw on them.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Reverses PairsToJson. The parser is told not to throw, so bad JSON gives a discarded value,
// which is no array and yields an empty list, as null does.
HeaderPairs PairsFromJson(const char* text) {
    HeaderPairs pairs;
    if (text == nullptr) return pairs;
    const auto array = nlohmann::json::parse(text, nullptr, false);
    if (!array.is_array()) return pairs;
    for (const auto& pair : array) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
            pairs.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
    return pairs;
}

// The text is fetched before its length, since sqlite3_column_text may convert the value and the
// byte count must describe the converted form. NULL becomes an empty string.
std::string Column(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// AUTOINCREMENT keeps an id from being used again, even after Clear, so an id still held by a
// request in progress cannot come to mean a later row. IF NOT EXISTS lets an existing store be
// opened again with its rows.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS requests (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  received_at TEXT NOT NULL,
  method TEXT NOT NULL,
  path TEXT NOT NULL,
  query TEXT NOT NULL,
  headers TEXT NOT NULL,
  form TEXT NOT NULL,
  body BLOB NOT NULL,
  status INTEGER NOT NULL DEFAULT 0
);)";

}  // namespace

engine::Result<std::unique_ptr<RequestLog>> RequestLog::Open(const std::filesystem::path& file) {
    sqlite3* database = nullptr;
    // SQLite may hand back a connection even when opening fails, so it is closed on this path too,
    // after the message it owns has been copied.
    if (sqlite3_open(file.string().c_str(), &database) != SQLITE_OK) {
        const std::string message = database != nullptr ? sqlite3_errmsg(database) : "out of memory";
        sqlite3_close(database);
        return engine::Error{"cannot open the request store " + file.string() + ": " + message};
    }
    char* error = nullptr;
    if (sqlite3_exec(database, SCHEMA, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(database);
        return engine::Error{"cannot prepare the request store " + file.string() + ": " + message};
    }
    // When another process holds the file's lock, a statement waits up to 2000 ms before it gives
    // up as busy.
    sqlite3_busy_timeout(database, 2000);
    return std::unique_ptr<RequestLog>(new RequestLog(database, file));
}

RequestLog::~RequestLog() {
    sqlite3_close(database_);
}

// The lock is held until the row id is read: the id belongs to the connection's latest insert, and
// another thread's Add in between would change it.
int64_t RequestLog::Add(const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database_,
                       "INSERT INTO requests (received_at, method, path, query, headers, form, body, status) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &statement, nullptr);
    const std::string headers = PairsToJson(request.headers);
    const std::string form = PairsToJson(request.form);
    sqlite3_bind_text(statement, 1, request.receivedAt.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, request.method.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, request.path.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 4, request.query.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 5, headers.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 6, form.c_str(), -1, SQLITE_TRANSIENT);
    // The body is bound with its explicit size, so zero bytes inside it are kept; the text values
    // above are measured up to their terminating zero.
    sqlite3_bind_blob(statement, 7, request.body.data(), static_cast<int>(request.body.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 8, request.status);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return sqlite3_last_insert_rowid(database_);
}

// An id whose row has been removed by Clear matches nothing, and the update then changes no row.
void RequestLog::SetStatus(int64_t id, int status) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database_, "UPDATE requests SET status = ? WHERE id = ?", -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, status);
    sqlite3_bind_int64(statement, 2, id);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
}

std::vector<RecordedRequest> RequestLog::Find(const std::string& pathPrefix) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> found;
    sqlite3_stmt* statement = nullptr;
    // substr rather than LIKE, so "_" and "%" in a path mean themselves.
    sqlite3_prepare_v2(
        database_,
        "SELECT id, received_at, method, path, query, headers, form, body, status FROM requests "
        "WHERE substr(path, 1, length(?1)) = ?1 ORDER BY id",
        -1, &statement, nullptr);
    // ?1 stands twice in the query but is bound once. For "/game/" its length is 6, and the first
    // 6 characters of "/game/resume" match; an empty prefix matches every row.
    sqlite3_bind_text(statement, 1, pathPrefix.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        RecordedRequest request;
        request.id = sqlite3_column_int64(statement, 0);
        request.receivedAt = Column(statement, 1);
        request.method = Column(statement, 2);
        request.path = Column(statement, 3);
        request.query = Column(statement, 4);
        request.headers = PairsFromJson(reinterpret_cast<const char*>(sqlite3_column_text(statement, 5)));
        request.form = PairsFromJson(reinterpret_cast<const char*>(sqlite3_column_text(statement, 6)));
        // SQLite returns a null pointer for a blob of zero length, so the size is forced to 0 in
        // that case.
        const void* blob = sqlite3_column_blob(statement, 7);
        request.body.assign(static_cast<const char*>(blob),
                            blob == nullptr ? 0 : static_cast<size_t>(sqlite3_column_bytes(statement, 7)));
        request.status = sqlite3_column_int(statement, 8);
        found.push_back(std::move(request));
    }
    sqlite3_finalize(statement);
    return found;
}

void RequestLog::Clear() {
    std::lock_guard lock(mutex_);
    sqlite3_exec(database_, "DELETE FROM requests", nullptr, nullptr, nullptr);
}

}  // namespace tools
