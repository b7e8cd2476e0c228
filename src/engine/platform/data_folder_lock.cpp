/*
 * Takes an flock on a file in the folder and ties it to one descriptor, which moves from object to
 * object and gives the lock up when closed. The lock file itself stays behind, so its presence
 * alone does not mean a copy is running.
 */
#include "engine/platform/data_folder_lock.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

Result<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "velloway.lock";
    // Without O_CLOEXEC a program started by the game could inherit the descriptor and hold the
    // lock after the game ends.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return Error{"cannot open " + file.string() + ": " + std::strerror(errno)};
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK)
            return Error{"another copy of velloway is running on the data folder " + folder.string() +
                         "; quit it first, or give this one a folder of its own with --data-dir"};
        return Error{"cannot lock " + file.string() + ": " + std::strerror(error)};
    }
    return DataFolderLock(descriptor);
}

// The source is left with -1, so its destructor does not release the lock.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Moving onto itself would close the descriptor and then keep its number.
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace engine
