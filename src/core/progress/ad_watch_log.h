#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The device-wide note of whether a rewarded ad was ever completed, kept as plain "YES" / "NO" text.
struct AdWatchLog {
    static constexpr std::string_view KEY = "key_ad_watch_log_rewarded";
    static constexpr std::string_view YES = "YES";
    static constexpr std::string_view NO = "NO";

    // The stored text, "NO" when absent; analytics report it as it stands.
    static std::string Text(const std::optional<std::string>& stored) {
        return stored ? *stored : std::string(NO);
    }

    // True while no rewarded ad has been completed on this device (the text is "NO" or absent).
    static bool IsFirstWatch(const std::optional<std::string>& stored) { return Text(stored) == NO; }
};

}  // namespace core
