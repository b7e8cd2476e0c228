/*
 * Ties a uniquely named folder to an object's lifetime: the private constructor runs only after
 * Create has made the folder, and the destructor deletes it.
 */
#include "engine/platform/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

Result<std::unique_ptr<TemporaryFolder>> TemporaryFolder::Create(std::string_view prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return Error{"no temporary folder: " + error.message()};
    // mkdtemp replaces the six trailing X characters in place, so pattern must be writable and
    // afterwards holds the real path.
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp makes the folder owner-only under a name no one else can take first.
    if (mkdtemp(pattern.data()) == nullptr) {
        return Error{"cannot create a temporary folder in " + base.string() + ": " + std::strerror(errno)};
    }
    return std::unique_ptr<TemporaryFolder>(new TemporaryFolder(pattern));
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
