/*
 * Shared helpers for the platform tests: a self-removing temporary folder, whole-file reads and
 * writes, and a capture of log lines. Tests build their input under a TempFolder and hand its
 * paths to the code being tested.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace test_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velloway-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string's own buffer and returns a pointer
        // into it, so path_ takes its copy while pattern is alive.
        char* made = mkdtemp(pattern.data());
        if (made == nullptr) {
            std::abort();
        }
        path_ = made;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload does not throw on a file system error; an exception leaving a
        // destructor would end the test program.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the original still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Creates missing parent folders, so a test can write "data/StageDB.json" straight into an empty
// folder. Existing content is replaced.
inline void WriteFile(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects log lines as "level tag: message" while it lives (and keeps them off stderr).
class LogCapture {
public:
    LogCapture()
        : sink_(engine::LogLevel::Debug, [this](const engine::LogRecord& record) {
              lines_.push_back(std::string(engine::LogLevelName(record.level)) + " " +
                               std::string(record.tag) + ": " + std::string(record.message));
          }) {}

    const std::vector<std::string>& Lines() const { return lines_; }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    int CountContaining(const std::string& text) const {
        int count = 0;
        for (const std::string& line : lines_) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

private:
    std::vector<std::string> lines_;
    // Must stay below lines_. Members are destroyed in reverse order, so the sink goes first and
    // cannot append to a vector that is already gone.
    engine::ScopedLogSink sink_;
};

}  // namespace test_support
