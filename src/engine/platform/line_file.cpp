/*
 * Appends newline-ended records to a file and repairs its tail. Open looks for the last newline,
 * truncates what follows it, and only then publishes the descriptor. Append writes a record in one
 * call and truncates back to the earlier end when only part of it lands. Open must succeed before
 * Append, and Close, which both Open and the destructor run, may be called repeatedly.
 */
#include "engine/platform/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/platform/kept_file.h"

namespace engine {
namespace {

std::string Reason() {
    // Reads errno, so it has to run before another call can change it.
    return std::strerror(errno);
}

// The length the file should have: up to and including its last newline.
Result<off_t> CleanLength(int descriptor, off_t size) {
    constexpr off_t CHUNK = 4096;
    char buffer[CHUNK];
    off_t end = size;
    // Reads blocks from the end backwards and stops at the last newline: with a size of 5000 the
    // first read covers bytes 904 to 4999, the next 0 to 903.
    while (end > 0) {
        const off_t start = end > CHUNK ? end - CHUNK : 0;
        const auto length = static_cast<std::size_t>(end - start);
        if (::pread(descriptor, buffer, length, start) != static_cast<ssize_t>(length)) {
            return Error{"cannot read it back: " + Reason()};
        }
        for (std::size_t i = length; i > 0; --i) {
            // The newline itself is kept: at index 9 of a block starting at 904, i is 10 and the
            // length 914.
            if (buffer[i - 1] == '\n') return start + static_cast<off_t>(i);
        }
        end = start;
    }
    // Without a newline the whole content is one unfinished line, so nothing is kept.
    return off_t{0};
}

}  // namespace

LineFile::~LineFile() {
    Close();
}

Result<LineFile::Opened> LineFile::Open(const std::filesystem::path& file) {
    Close();
    const int descriptor = OpenKeptFile(file, O_RDWR | O_APPEND | O_CREAT);
    if (descriptor < 0) return Error{"cannot open " + file.string() + ": " + Reason()};
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return Error{file.string() + " is not a regular file"};
    }
    Opened opened;
    if (info.st_size > 0) {
        auto clean = CleanLength(descriptor, info.st_size);
        if (!clean) {
            ::close(descriptor);
            return Error{file.string() + ": " + clean.error()};
        }
        if (*clean < info.st_size) {
            if (::ftruncate(descriptor, *clean) != 0) {
                ::close(descriptor);
                return Error{"cannot cut the unfinished last line of " + file.string() + ": " + Reason()};
            }
            opened.trimmedBytes = static_cast<std::size_t>(info.st_size - *clean);
        }
    }
    // Stored last, so a failed Open leaves the object closed.
    descriptor_ = descriptor;
    return opened;
}

Result<void> LineFile::Append(std::string_view record) {
    if (descriptor_ < 0) return Error{"the file is not open"};
    std::string line(record);
    line += '\n';
    // The end before the write is where a partial line is cut back to.
    const off_t before = ::lseek(descriptor_, 0, SEEK_END);
    ssize_t written = -1;
    do {
        written = ::write(descriptor_, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(line.size())) return {};
    const std::string reason = written < 0 ? Reason() : "only part of the line was written";
    // Whatever part landed comes off again, so the next record starts on a line of its own.
    if (written > 0 && before >= 0 && ::ftruncate(descriptor_, before) != 0) {
        return Error{reason + ", and the cut-off line could not be removed: " + Reason()};
    }
    return Error{reason};
}

void LineFile::Close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

}  // namespace engine
