#pragma once

#include <filesystem>

#include "engine/base/result.h"

namespace engine {

// One running copy of the game per data folder: an advisory lock on "velloway.lock" in it, held
// for the whole run and let go by the system however the run ends (a kill included). A second
// copy on the same folder is refused with a message saying so, rather than both writing saves.
class DataFolderLock {
public:
    static Result<DataFolderLock> Acquire(const std::filesystem::path& folder);

    DataFolderLock() = default;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace engine
