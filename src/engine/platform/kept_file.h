#pragma once

#include <sys/types.h>

#include <filesystem>

namespace engine {

// The files the game keeps in its data and state folders (the saves, the app-event file, the log,
// the stored ids, downloaded pictures) are opened without following a symlink at their name: a
// link there could point the next write at any file of the player's. A link found in the way is
// moved aside (to "<name>.symlink", ".symlink.1", ...) and logged, and a plain file takes its place.

// Moves a symlink at `file` aside and logs it; does nothing when `file` is not a symlink.
void MoveSymlinkAside(const std::filesystem::path& file);

// ::open with O_NOFOLLOW and O_CLOEXEC added, after a symlink in the way was moved aside. Returns the
// descriptor, or -1 with errno set.
int OpenKeptFile(const std::filesystem::path& file, int flags, mode_t mode = 0600);

}  // namespace engine
