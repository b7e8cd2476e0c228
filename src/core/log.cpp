/*
 * Routes log lines to one process-wide sink, kept in a function-local static that starts as the
 * stderr writer and is built on first use.
 */
#include "core/log.h"

#include <cstdio>
#include <utility>

namespace core {
namespace {

void WriteToStderr(LogLevel level, std::string_view tag, std::string_view message) {
    const char* label = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    // The views need not end in a null character, so their lengths are passed as precisions.
    std::fprintf(stderr, "[%.*s] %s: %.*s\n", static_cast<int>(tag.size()), tag.data(), label,
                 static_cast<int>(message.size()), message.data());
}

LogSink& CurrentSink() {
    static LogSink sink = WriteToStderr;
    return sink;
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(CurrentSink());
    // An empty function is never stored, so Log can call the sink without testing it.
    CurrentSink() = sink ? std::move(sink) : LogSink(WriteToStderr);
    return previous;
}

void Log(LogLevel level, std::string_view tag, std::string_view message) {
    CurrentSink()(level, tag, message);
}

}  // namespace core
