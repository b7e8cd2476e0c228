#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace core {

// The store the build is published to; the game server is told its name.
enum class StoreMarket : int {
    Unknown = 0,
    GooglePlay = 1,
    AppStore = 2,
    AmazonStore = 3,
    OneStore = 4,
};

// The configuration text asset "config.json.android"; the field names are its JSON keys. Only
// AppVersion is read from the file: the other three are worked out from it when it loads.
struct ConfigJson {
    std::string AppContentVersion = "1.0.0";  // after loading: major "." minor
    std::string AppVersion = "1.0.0";         // major "." minor "." patch
    int AppVersionCode = 0;                   // after loading: major * 100000
    int AppVersionNumber = 100000;            // after loading: major * 100000 + minor * 100 + patch

    bool operator==(const ConfigJson&) const = default;
};

struct AppVersionParts {
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// "2.10.5" -> {2, 10, 5}. At least three "."-separated parts of decimal digits; parts past the third
// are ignored. An error says what is wrong with the text.
engine::Result<AppVersionParts> ParseAppVersion(std::string_view version);

// Reads the configuration JSON and fills in the derived version fields. An error when the text is
// not a JSON object or its AppVersion does not parse (or its numbers would not fit).
engine::Result<ConfigJson> ParseConfigJson(std::string_view text);

// Run-time constants of the build and the configuration last loaded.
class GlobalSetting {
public:
    GlobalSetting() = delete;

    static constexpr std::string_view CONFIG_ASSET_NAME = "config.json.android";
    // The engine's target frame rate, set by the first two scenes.
    static constexpr int FPS = 50;
    static constexpr StoreMarket storeMarket = StoreMarket::GooglePlay;

    // Defaults until a configuration loads; replaced by every load that succeeds.
    inline static ConfigJson ConfigData;

    // `assetText` is the text asset's content, nothing when the build has no such asset. A missing
    // asset keeps the current configuration silently; one that does not parse keeps it too, and says
    // so in the log, so a bad build file never stops the game.
    static void LoadConfigData(const std::optional<std::string>& assetText);
    // The same with the text asset "config.json.android" as the platform's assets give it.
    static void LoadConfigData();
};

}  // namespace core
