/*
 * Turns an asset name into a file under one root folder and reads it whole into a string, with
 * failures reported through Result. Loading checks the name first and only then joins it to the
 * root, because the path helpers append it as it stands. The JSON loader goes through the virtual
 * LoadData, so it serves any source that overrides that. The default root is found by probing
 * folders around the running binary.
 */
#include "engine/platform/assets.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/json_text.h"

namespace engine {

namespace {

// How far below the build tree's top a test binary may sit.
constexpr int BUILD_TREE_DEPTH = 3;

}  // namespace
namespace {

// Far above any table of ours; a larger file is a mistake, not an asset.
constexpr std::uintmax_t MAX_ASSET_BYTES = 64u * 1024u * 1024u;

}  // namespace

Result<nlohmann::json> AssetSource::LoadDataJson(std::string_view name) const {
    auto text = LoadData(name);
    if (!text) {
        return Error{text.error()};
    }
    return ParseJsonText(*text,
                         "data asset \"" + std::string(name) + "\" (data/" + std::string(name) + ".json)");
}

Result<void> CheckAssetName(std::string_view name) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (name.empty()) {
        return Error{"an asset name is empty"};
    }
    // Joining an absolute path with operator/ would discard the root, so such a name is refused
    // before a path is built.
    if (name.front() == '/') {
        return Error{"asset name " + quoted + " is an absolute path"};
    }
    for (const char c : name) {
        // The cast keeps bytes of 0x80 and above, as in UTF-8 names, legal: as signed chars they
        // would be negative and fall below 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') {
            return Error{"asset name " + quoted + " contains a control character or a backslash"};
        }
    }
    size_t start = 0;
    // The bound is <= so that an empty last part is still seen: for "a/" the second round starts
    // at 2, equal to the size, and the empty part is refused.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return Error{"asset name " + quoted + " must stay inside the assets folder"};
        }
        start = end + 1;
    }
    return {};
}

DirectoryAssetSource::DirectoryAssetSource(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path DirectoryAssetSource::DataPath(std::string_view name) const {
    // The extension is appended, not swapped in: "a.b" becomes data/a.b.json.
    return root_ / "data" / (std::string(name) + ".json");
}

std::filesystem::path DirectoryAssetSource::TextPath(std::string_view name) const {
    return root_ / std::string(name);
}

Result<std::string> DirectoryAssetSource::LoadData(std::string_view name) const {
    if (auto valid = CheckAssetName(name); !valid) {
        return Error{valid.error()};
    }
    return Read(DataPath(name), "data asset \"" + std::string(name) + "\"");
}

Result<std::string> DirectoryAssetSource::LoadText(std::string_view name) const {
    if (auto valid = CheckAssetName(name); !valid) {
        return Error{valid.error()};
    }
    return Read(TextPath(name), "text asset \"" + std::string(name) + "\"");
}

bool DirectoryAssetSource::HasText(std::string_view name) const {
    std::error_code ignored;
    return CheckAssetName(name).ok() && std::filesystem::is_regular_file(TextPath(name), ignored);
}

Result<std::string> DirectoryAssetSource::Read(const std::filesystem::path& file,
                                               std::string_view what) const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return Error{std::string(what) + " not found: " + file.string()};
    }
    // A failed file_size returns the largest value of its type, so the message below tests the
    // error before blaming the size.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MAX_ASSET_BYTES) {
        return Error{std::string(what) + " cannot be read (" +
                     (error ? error.message() : std::string("larger than 64 MiB")) + "): " + file.string()};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Error{std::string(what) + " cannot be opened (" + std::strerror(errno) +
                     "): " + file.string()};
    }
    std::ostringstream content;
    // An empty file sets failbit on content, not on in, so it comes back as an empty string rather
    // than an error.
    content << in.rdbuf();
    if (in.bad()) {
        return Error{std::string(what) + " cannot be read: " + file.string()};
    }
    return content.str();
}

std::filesystem::path DefaultAssetsFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // This fallback is relative, so it depends on the current directory.
    if (error) return "assets";
    const std::filesystem::path folder = executable.parent_path();
    std::vector<std::filesystem::path> candidates{folder / "assets",
                                                  folder.parent_path() / "share" / "velloway" / "assets"};
    // A build tree links the checkout's assets into its top folder; tests sit a few folders below it.
    std::filesystem::path above = folder;
    // For a binary in /b/x/y this adds /b/x/assets, /b/assets and /assets; at the root no relative
    // path is left and the climb stops early. Nearer folders come first and win.
    for (int level = 0; level < BUILD_TREE_DEPTH && above.has_relative_path(); ++level) {
        above = above.parent_path();
        candidates.push_back(above / "assets");
    }
    for (const std::filesystem::path& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate / "settings.json", error)) return candidate;
    }
    // Named in the "does not exist" message that follows.
    return candidates.front();
}

}  // namespace engine
