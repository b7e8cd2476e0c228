/*
 * Finds and prepares the folders the game keeps its files in, and replaces a file's content in one
 * step. Both public resolvers hand their variable, fallback and wording to one helper, which picks
 * the path, creates it and checks it. Writing fills and syncs a scratch file, renames it over the
 * target, then syncs the folder; the crash guarantee rests on that order.
 */
#include "engine/platform/data_folder.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

// One XDG base folder: the override, else $variable/velloway (a relative value is invalid and
// ignored), else ~/fallback/velloway.
Result<std::filesystem::path> ResolveXdgFolder(const std::optional<std::filesystem::path>& override,
                                               const Environment& environment, const char* variable,
                                               const std::filesystem::path& fallback, const char* what) {
    namespace fs = std::filesystem;
    fs::path folder;
    // With HOME=/home/me, XDG_DATA_HOME=/srv/d gives /srv/d/velloway, while XDG_DATA_HOME=d is
    // relative and falls through to /home/me/.local/share/velloway. An override is taken as it
    // stands, relative or not.
    if (override) {
        folder = *override;
    } else if (const auto xdg = environment(variable); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
        folder = fs::path(*xdg) / "velloway";
    } else if (const auto home = environment("HOME"); home && !home->empty()) {
        folder = fs::path(*home) / fallback / "velloway";
    } else {
        return Error{std::string("no ") + what + ": neither " + variable +
                     " nor HOME is set; pass --data-dir DIR"};
    }
    // Only an override can be empty here, since the other branches append a name.
    if (folder.empty()) {
        return Error{std::string("the ") + what + " path is empty"};
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return Error{std::string("cannot create the ") + what + " " + folder.string() + ": " +
                     error.message()};
    }
    // A symlink to a folder passes, because is_directory follows links.
    if (!fs::is_directory(folder, error)) {
        return Error{std::string("the ") + what + " " + folder.string() + " is not a folder"};
    }
    // An override folder keeps its permissions; a default one is set to owner-only on each call,
    // even when it already existed.
    if (!override) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    return folder;
}

}  // namespace

Result<std::filesystem::path> ResolveDataFolder(const std::optional<std::filesystem::path>& override,
                                                const Environment& environment) {
    return ResolveXdgFolder(override, environment, "XDG_DATA_HOME", std::filesystem::path(".local") / "share",
                            "data folder");
}

Result<std::filesystem::path> ResolveStateFolder(const std::optional<std::filesystem::path>& override,
                                                 const Environment& environment) {
    return ResolveXdgFolder(override, environment, "XDG_STATE_HOME",
                            std::filesystem::path(".local") / "state", "state folder");
}

Result<void> WriteFileAtomically(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    // The scratch name is the game's own: a link standing there is removed, never written through.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == ELOOP && ::unlink(temporary.c_str()) == 0) {
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
    if (fd < 0) {
        return Error{"cannot write " + temporary.string() + ": " + std::strerror(errno)};
    }
    // write may take fewer bytes than asked: if 6 of 10 go out, the next round starts at offset 6
    // with 4 left. An interrupted call (EINTR) repeats the round.
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The reason is read before close, which may overwrite errno.
            const std::string reason = std::strerror(errno);
            ::close(fd);
            return Error{"cannot write " + temporary.string() + ": " + reason};
        }
        written += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a power cut could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        return Error{"cannot write " + temporary.string() + ": " + std::strerror(errno)};
    }
    // The scratch file lies beside the target, so the rename swaps the name in one step.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        return Error{"cannot replace " + file.string() + ": " + std::strerror(errno)};
    }
    // The rename itself lives in the folder; syncing the folder makes it survive a power cut too.
    const int folder =
        ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

}  // namespace engine
