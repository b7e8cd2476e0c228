/*
 * Clears a symlink from a file's name by renaming the link, then opens that name with flags that
 * refuse one. A failed rename is only logged, and the open that follows then fails on the link.
 */
#include "engine/platform/kept_file.h"

#include <fcntl.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/platform/log.h"

namespace engine {

void MoveSymlinkAside(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) return;
    std::filesystem::path aside;
    for (int n = 0;; ++n) {
        aside = file;
        aside += n == 0 ? std::string(".symlink") : ".symlink." + std::to_string(n);
        // symlink_status looks at the name itself, so a dangling link also counts as taken. With
        // .symlink and .symlink.1 present, the link goes to .symlink.2.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) break;
    }
    std::filesystem::rename(file, aside, error);
    if (error) {
        Log::Error("files", "a symlink stands at " + file.string() +
                                " and could not be moved aside: " + error.message());
        return;
    }
    Log::Warning("files", "a symlink stood at " + file.string() + "; it was moved to " + aside.string() +
                              " and a plain file takes its place");
}

int OpenKeptFile(const std::filesystem::path& file, int flags, mode_t mode) {
    MoveSymlinkAside(file);
    // A link that appeared since is refused by the open itself (ELOOP).
    return ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

}  // namespace engine
