#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace engine {

// Data tables and text assets by name. Data asset "StageDB" is the file data/StageDB.json of the
// assets folder; text asset "config.json.android" is the file config.json.android. A desktop build
// reads a folder; a phone build would read its package, hence the interface.
class AssetSource {
public:
    virtual ~AssetSource() = default;

    virtual Result<std::string> LoadData(std::string_view name) const = 0;
    virtual Result<std::string> LoadText(std::string_view name) const = 0;
    virtual bool HasText(std::string_view name) const = 0;

    // LoadData, then parsed; the error names the file and the line and column of a syntax error.
    Result<nlohmann::json> LoadDataJson(std::string_view name) const;
};

// Asset names are plain relative names: not empty, no absolute path, no "." or ".." part, no
// backslash or control character, so no name can reach outside the assets folder.
Result<void> CheckAssetName(std::string_view name);

// Reads assets from a folder on disk.
class DirectoryAssetSource : public AssetSource {
public:
    explicit DirectoryAssetSource(std::filesystem::path root);

    Result<std::string> LoadData(std::string_view name) const override;
    Result<std::string> LoadText(std::string_view name) const override;
    bool HasText(std::string_view name) const override;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path DataPath(std::string_view name) const;
    std::filesystem::path TextPath(std::string_view name) const;

private:
    Result<std::string> Read(const std::filesystem::path& file, std::string_view what) const;

    std::filesystem::path root_;
};

// The assets folder when no --assets is given: "assets" next to the binary, in ../share/velloway
// beside it when installed, or the link to the checkout's assets at the top of a build tree. No
// path of the build is compiled in, so an installed binary holds none.
std::filesystem::path DefaultAssetsFolder();

}  // namespace engine
