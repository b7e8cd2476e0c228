#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace services {

// The promotion's pictures on the device: a folder of their own inside the data folder, holding
// files the promotion service named. The service's names are outside input, so only plain names are
// taken: 1 to 128 letters, digits, "-", "_" and ".", not starting with a dot and without "..".
// Anything else is refused before a byte is fetched or written.
class PromotionCache {
public:
    static constexpr const char* FOLDER = "promotion";

    PromotionCache() = default;
    // The cache inside `dataFolder`; an empty folder means nothing is kept between runs.
    explicit PromotionCache(const std::filesystem::path& dataFolder);

    static bool IsPlainFileName(std::string_view name);

    bool Enabled() const { return !folder_.empty(); }
    const std::filesystem::path& Folder() const { return folder_; }
    // False for a refused name, too.
    bool Exists(std::string_view name) const;
    engine::Result<std::vector<std::uint8_t>> Read(std::string_view name) const;
    // Written whole or not at all: through a temporary file renamed into place. Without a folder
    // nothing is written, and that is no error.
    engine::Result<void> Write(std::string_view name, const std::string& bytes) const;
    // Deletes the file when it is there; a refused name deletes nothing.
    void Delete(std::string_view name) const;

private:
    std::optional<std::filesystem::path> PathOf(std::string_view name) const;

    std::filesystem::path folder_;
};

}  // namespace services
