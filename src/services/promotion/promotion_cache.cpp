#include "services/promotion/promotion_cache.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/kept_file.h"

namespace services {

PromotionCache::PromotionCache(const std::filesystem::path& dataFolder) {
    if (!dataFolder.empty()) folder_ = dataFolder / FOLDER;
}

bool PromotionCache::IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        // Listing the allowed characters shuts out slashes, backslashes and colons, so a name
        // cannot point to another folder: "a.png" passes, "a/b.png" fails at the slash.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '_' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

std::optional<std::filesystem::path> PromotionCache::PathOf(std::string_view name) const {
    if (!Enabled() || !IsPlainFileName(name)) return std::nullopt;
    return folder_ / std::string(name);
}

bool PromotionCache::Exists(std::string_view name) const {
    const auto path = PathOf(name);
    std::error_code error;
    // The null check has to come first, because a refused name leaves no path to dereference. A
    // file system error counts as not existing.
    return path && std::filesystem::is_regular_file(*path, error);
}

engine::Result<std::vector<std::uint8_t>> PromotionCache::Read(std::string_view name) const {
    const auto path = PathOf(name);
    if (!path) return engine::Error{"promotion: refused file name \"" + std::string(name) + "\""};
    std::ifstream in(*path, std::ios::binary);
    if (!in) return engine::Error{"promotion: cannot read " + std::string(name)};
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

engine::Result<void> PromotionCache::Write(std::string_view name, const std::string& bytes) const {
    if (!Enabled()) return {};  // a run that keeps nothing (headless, no data folder)
    const auto path = PathOf(name);
    if (!path) return engine::Error{"promotion: refused file name \"" + std::string(name) + "\""};
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return engine::Error{"promotion: cannot make the picture folder: " + error.message()};
    const std::filesystem::path temporary = folder_ / (std::string(name) + ".part");
    engine::MoveSymlinkAside(temporary);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::filesystem::remove(temporary, error);
            return engine::Error{"promotion: cannot write " + std::string(name)};
        }
    }
    std::filesystem::rename(temporary, *path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return engine::Error{"promotion: cannot write " + std::string(name) + ": " + error.message()};
    }
    return {};
}

void PromotionCache::Delete(std::string_view name) const {
    const auto path = PathOf(name);
    if (!path) return;
    std::error_code error;
    // Removing a file that is not there is no error, and other failures are dropped because the
    // caller gets no result.
    std::filesystem::remove(*path, error);
}

}  // namespace services
