#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

// An append-only file of text records, one per line, that never keeps half a record: each line goes
// out in a single write, a write that lands only in part (a full disk, a size limit) is cut back off,
// and a cut-off last line left by an earlier run (a kill mid-write, a power loss) is removed on open.
// Readers of the file can therefore trust every line in it.
class LineFile {
public:
    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    struct Opened {
        // Bytes of an unfinished last line that were cut away; 0 when the file ended cleanly.
        std::size_t trimmedBytes = 0;
    };

    // Opens (creating, owner-only) `file` for appending.
    Result<Opened> Open(const std::filesystem::path& file);
    bool IsOpen() const { return descriptor_ >= 0; }

    // Writes `record` and a newline. `record` must not hold a newline of its own.
    Result<void> Append(std::string_view record);
    void Close();

private:
    int descriptor_ = -1;
};

}  // namespace engine
