#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/result.h"

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string_view tag;
    std::string_view message;
};

// The engine's log: lines tagged by subsystem ("prefs", "assets", ...) go to every attached sink.
// Without sinks attached it writes to stderr, so early start-up messages are never lost. Known
// secrets are replaced by "***" before any sink sees a message. Safe to call from any thread.
class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;
    using SinkId = uint64_t;

    static void Debug(std::string_view tag, std::string_view message);
    static void Info(std::string_view tag, std::string_view message);
    static void Warning(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    // Sinks receive records at `minimum` and above. Remove a sink before what it refers to is gone.
    static SinkId AddSink(LogLevel minimum, Sink sink);
    static void RemoveSink(SinkId id);
    static void RemoveAllSinks();

    static void SetSecrets(std::vector<std::string> secrets);

    // The usual desktop pair: stderr at `minimum`, and a file (the previous run's file is kept
    // beside it with the suffix ".old"). Returns the sink id of the file.
    static SinkId AddStderrSink(LogLevel minimum = LogLevel::Info);
    static Result<SinkId> AddFileSink(const std::filesystem::path& file, LogLevel minimum = LogLevel::Debug);
};

// Attaches a sink for the lifetime of this object, so a sink that refers to something is removed
// before that thing goes away.
class ScopedLogSink {
public:
    ScopedLogSink() = default;
    ScopedLogSink(LogLevel minimum, Log::Sink sink) : id_(Log::AddSink(minimum, std::move(sink))) {}
    explicit ScopedLogSink(Log::SinkId id) : id_(id) {}
    ~ScopedLogSink() { Reset(); }
    ScopedLogSink(ScopedLogSink&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    ScopedLogSink& operator=(ScopedLogSink&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

    void Reset() {
        if (id_ != 0) {
            Log::RemoveSink(id_);
            id_ = 0;
        }
    }

private:
    Log::SinkId id_ = 0;
};

}  // namespace engine
