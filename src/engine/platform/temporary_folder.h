#pragma once

#include <filesystem>
#include <memory>

#include "engine/base/result.h"

namespace engine {

// A private folder of its own under the system's temporary folder, removed with everything in it
// when this object goes.
class TemporaryFolder {
public:
    static Result<std::unique_ptr<TemporaryFolder>> Create(std::string_view prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    explicit TemporaryFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace engine
