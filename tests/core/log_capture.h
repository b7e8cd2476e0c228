#pragma once

#include <string>
#include <vector>

#include "core/log.h"

// Collects the core log lines written while it lives, and puts the previous sink back afterwards.
class LogCapture {
public:
    LogCapture()
        : previous_(core::SetLogSink([this](core::LogLevel, std::string_view tag, std::string_view message) {
              lines.push_back(std::string(tag) + ": " + std::string(message));
          })) {}
    ~LogCapture() { core::SetLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    core::LogSink previous_;
};
