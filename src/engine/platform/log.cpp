/*
 * Passes log records from the static Log calls to a shared list of sinks. The level helpers all
 * end in Write, which takes the lock, replaces secrets in the message, and calls each sink whose
 * minimum the level reaches. With no sinks, or when a sink itself logs, the record goes to stderr
 * instead. Secrets have to be set before a message that holds them is written, since nothing
 * already sent out is changed.
 */
#include "engine/platform/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "engine/platform/kept_file.h"
#include "engine/trace/json_line.h"

namespace engine {
namespace {

struct SinkEntry {
    Log::SinkId id;
    LogLevel minimum;
    Log::Sink sink;
};

// State shared by the static Log calls and guarded by the mutex. The mutex is recursive because a
// sink that logs enters Write again on the thread that already holds it.
struct LogState {
    std::recursive_mutex mutex;
    std::vector<SinkEntry> sinks;
    std::vector<std::string> secrets;
    // Starts at 1 because ScopedLogSink uses 0 for holding no sink.
    Log::SinkId nextId = 1;
    // The lock is held for the whole dispatch, so only a nested call on the same thread can see
    // this as true.
    bool dispatching = false;
};

LogState& State() {
    // Built on first use, so logging also works from the initialisers of other static objects.
    static LogState state;
    return state;
}

void WriteStderr(const LogRecord& record) {
    // The views need not end in a null character, so their lengths are passed as the precision.
    std::fprintf(stderr, "%s [%.*s] %.*s\n", LogLevelName(record.level), static_cast<int>(record.tag.size()),
                 record.tag.data(), static_cast<int>(record.message.size()), record.message.data());
}

// Wall-clock stamps are for people reading the file; nothing in the game reads them.
std::string WallClockStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps just the part within the second: 12345 ms since the epoch gives 345.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[32];
    const size_t length = std::strftime(buffer, sizeof(buffer), "%Y-%m-%d %H:%M:%S", &local);
    char withMillis[48];
    std::snprintf(withMillis, sizeof(withMillis), "%.*s.%03d", static_cast<int>(length), buffer,
                  static_cast<int>(millis));
    return withMillis;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

void Log::Debug(std::string_view tag, std::string_view message) {
    Write(LogLevel::Debug, tag, message);
}

void Log::Info(std::string_view tag, std::string_view message) {
    Write(LogLevel::Info, tag, message);
}

void Log::Warning(std::string_view tag, std::string_view message) {
    Write(LogLevel::Warning, tag, message);
}

void Log::Error(std::string_view tag, std::string_view message) {
    Write(LogLevel::Error, tag, message);
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // This string owns the text that record.message points to, so a sink that keeps a message
    // after its call needs its own copy.
    const std::string redacted = RedactSecrets(message, state.secrets);
    const LogRecord record{level, tag, redacted};
    // A sink that logs (the trace writer failing, say) must not recurse forever.
    if (state.dispatching || state.sinks.empty()) {
        // The fallback has no sink minimum to go by and drops Debug records.
        if (level >= LogLevel::Info) {
            WriteStderr(record);
        }
        return;
    }
    state.dispatching = true;
    for (const SinkEntry& entry : state.sinks) {
        if (level >= entry.minimum) {
            entry.sink(record);
        }
    }
    state.dispatching = false;
}

Log::SinkId Log::AddSink(LogLevel minimum, Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const SinkId id = state.nextId++;
    state.sinks.push_back(SinkEntry{id, minimum, std::move(sink)});
    return id;
}

void Log::RemoveSink(SinkId id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // An id that is not in the list matches nothing, and ids are not handed out twice, so a
    // repeated removal cannot hit another sink.
    std::erase_if(state.sinks, [id](const SinkEntry& entry) { return entry.id == id; });
}

void Log::RemoveAllSinks() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
}

void Log::SetSecrets(std::vector<std::string> secrets) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Replaces the whole list rather than adding to it.
    state.secrets = std::move(secrets);
}

Log::SinkId Log::AddStderrSink(LogLevel minimum) {
    return AddSink(minimum, WriteStderr);
}

Result<Log::SinkId> Log::AddFileSink(const std::filesystem::path& file, LogLevel minimum) {
    MoveSymlinkAside(file);
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) {
        std::filesystem::path old = file;
        old += ".old";
        // If the rename fails, the file is opened as it is and new lines are added after the old
        // ones.
        std::filesystem::rename(file, old, ignored);
    }
    const int descriptor = OpenKeptFile(file, O_WRONLY | O_APPEND | O_CREAT);
    std::FILE* raw = descriptor >= 0 ? ::fdopen(descriptor, "ab") : nullptr;
    if (raw == nullptr) {
        // Until fdopen succeeds the descriptor has no other owner, so it is closed here.
        if (descriptor >= 0) ::close(descriptor);
        return engine::Error{"cannot write the log file " + file.string() + ": " + std::strerror(errno)};
    }
    // std::function needs a callable that can be copied, hence shared ownership; the file closes
    // when the last copy of the sink is gone.
    auto handle = std::shared_ptr<std::FILE>(raw, [](std::FILE* f) { std::fclose(f); });
    return AddSink(minimum, [handle](const LogRecord& record) {
        const std::string stamp = WallClockStamp();
        std::fprintf(handle.get(), "%s %s [%.*s] %.*s\n", stamp.c_str(), LogLevelName(record.level),
                     static_cast<int>(record.tag.size()), record.tag.data(),
                     static_cast<int>(record.message.size()), record.message.data());
        // Flushed after each line, so the lines before a crash of the process are not left in its
        // buffer.
        std::fflush(handle.get());
    });
}

}  // namespace engine
