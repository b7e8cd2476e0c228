#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/result.h"

struct sqlite3;

namespace tools {

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

// One request as the host received it: names and values exactly as they arrived, in their order.
struct RecordedRequest {
    int64_t id = 0;
    std::string receivedAt;  // UTC, ISO 8601
    std::string method;
    std::string path;
    std::string query;
    HeaderPairs headers;
    HeaderPairs form;  // the URL-encoded form fields, decoded, when the body is a form
    std::string body;
    int status = 0;
};

// The host's record of every request, in SQLite in its data folder, so a developer (or a test)
// can read afterwards exactly what the game sent. Safe to use from the server's threads.
class RequestLog {
public:
    static engine::Result<std::unique_ptr<RequestLog>> Open(const std::filesystem::path& file);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Returns the new row's id.
    int64_t Add(const RecordedRequest& request);
    void SetStatus(int64_t id, int status);
    // Requests whose path starts with `pathPrefix`, oldest first.
    std::vector<RecordedRequest> Find(const std::string& pathPrefix = "") const;
    void Clear();
    const std::filesystem::path& File() const { return file_; }

private:
    RequestLog(sqlite3* database, std::filesystem::path file) : database_(database), file_(std::move(file)) {}

    mutable std::mutex mutex_;
    sqlite3* database_;
    std::filesystem::path file_;
};

}  // namespace tools
