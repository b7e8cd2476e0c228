#pragma once

#include <functional>
#include <string_view>

namespace core {

enum class LogLevel { Info, Warning, Error };

// Where the core framework's log lines go. Until the platform log is wired in they go to stderr;
// the app replaces the sink once at start-up, tests swap it to watch what is reported.
using LogSink = std::function<void(LogLevel level, std::string_view tag, std::string_view message)>;

// An empty sink restores the stderr default. Returns the previous sink so a caller can put it back.
LogSink SetLogSink(LogSink sink);

void Log(LogLevel level, std::string_view tag, std::string_view message);

}  // namespace core
