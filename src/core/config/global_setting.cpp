/*
 * Turns the configuration asset's text into version numbers and keeps the result for the whole
 * program. The text goes from LoadConfigData to ParseConfigJson, which has ParseAppVersion cut the
 * version into three numbers and derives the other fields from them. Errors travel back as results
 * and end in a log line, and ConfigData is replaced only by a configuration that parsed
 * completely.
 */
#include "core/config/global_setting.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/log.h"
#include "core/platform/core_services.h"
#include "core/text/number_text.h"
#include "engine/base/json_text.h"

namespace core {

namespace {

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part. The
// parts are views, valid only as long as the text behind them.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

}  // namespace

engine::Result<AppVersionParts> ParseAppVersion(std::string_view version) {
    const auto parts = SplitAtDots(version);
    if (parts.size() < 3) {
        return engine::Error{"AppVersion \"" + std::string(version) + "\" has fewer than three parts"};
    }
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto value = core::ParseDecimalInt(parts[static_cast<std::size_t>(i)]);
        if (!value || *value < 0) {
            return engine::Error{"AppVersion \"" + std::string(version) + "\": part " +
                                 std::to_string(i + 1) + " is not a decimal number"};
        }
        numbers[i] = *value;
    }
    return AppVersionParts{numbers[0], numbers[1], numbers[2]};
}

engine::Result<ConfigJson> ParseConfigJson(std::string_view text) {
    auto parsed = engine::ParseJsonText(text, GlobalSetting::CONFIG_ASSET_NAME);
    if (!parsed) return engine::Error{parsed.error()};
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) return engine::Error{"the top level is not a JSON object"};

    ConfigJson config;
    const auto version = root.find("AppVersion");
    if (version == root.end() || !version->is_string())
        return engine::Error{"AppVersion is missing or not a text"};
    config.AppVersion = version->get<std::string>();

    // For "2.10.5" the number is 2 * 100000 + 10 * 100 + 5 = 201005, the content version "2.10"
    // and the code 200000.
    const auto parts = ParseAppVersion(config.AppVersion);
    if (!parts) return engine::Error{parts.error()};
    // Worked out in 64 bits so that the limit can be tested before narrowing: major 21475 alone
    // gives 2147500000, above the largest int. Minor and patch are not negative, so passing this
    // test also keeps major * 100000 below within an int.
    const std::int64_t number =
        std::int64_t{parts->major} * 100000 + std::int64_t{parts->minor} * 100 + std::int64_t{parts->patch};
    if (number > std::numeric_limits<int>::max()) {
        return engine::Error{"AppVersion \"" + config.AppVersion + "\" is too large for a version number"};
    }
    config.AppVersionNumber = static_cast<int>(number);
    config.AppContentVersion = std::to_string(parts->major) + "." + std::to_string(parts->minor);
    config.AppVersionCode = parts->major * 100000;
    return config;
}

void GlobalSetting::LoadConfigData(const std::optional<std::string>& assetText) {
    if (!assetText) return;
    auto config = ParseConfigJson(*assetText);
    if (!config) {
        core::Log(core::LogLevel::Warning, "config",
                  std::string(CONFIG_ASSET_NAME) +
                      " ignored, keeping the current configuration: " + config.error());
        return;
    }
    ConfigData = std::move(*config);
}

void GlobalSetting::LoadConfigData() {
    const auto& load = core::Services().loadTextAsset;
    // A platform without a loader counts as having no such asset.
    LoadConfigData(load ? load(CONFIG_ASSET_NAME) : std::nullopt);
}

}  // namespace core
