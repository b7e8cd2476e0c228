#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Preference keys of the device-level settings; they are stored in the clear, unlike the progress.
struct DevicePreferenceKeys {
    static constexpr std::string_view KEY_DEVICE_ID = "Device";
    static constexpr std::string_view KEY_OPTION_SOUND_BGM = "SoundBGM";
    static constexpr std::string_view KEY_OPTION_SOUND_EFFECT = "SoundEffect";
    static constexpr std::string_view KEY_PAY_COUNT = "P_Count";
    static constexpr std::string_view KEY_PAY_TOTAL = "P_Total";
    static constexpr std::string_view KEY_PAY_DATE = "P_Date";
    static constexpr std::string_view KEY_LAST_LOGIN = "LastLoginDateTime";
};

// The stored sound switches: 1 is on, any other value off; an absent entry reads as 1.
struct SoundOptions {
    bool IsOnSoundBGM = true;
    bool IsOnSoundEffect = true;

    static SoundOptions FromStored(int bgm, int effect) { return {bgm == 1, effect == 1}; }
    float MusicVolume() const { return IsOnSoundBGM ? 1.0f : 0.0f; }
};

// Purchase statistics, "P_Count", "P_Total" and "P_Date".
struct PayInfo {
    int PayCount = 0;
    float PayTotalDollar = 0.0f;
    int LastPayUnixTimeStamp = 0;  // seconds

    bool IsPayUser() const { return PayCount > 0; }
    // A completed purchase: adds its price, counts it and stamps its time, so that the count and the
    // date describe the purchases actually made.
    void AddPurchase(float dollars, std::int64_t unixSeconds);
};

// A local calendar date and time of day, as the device clock gave it; game code never reads the clock
// itself, the platform layer passes it in.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const LocalDateTime&) const = default;
};

// "MM/dd/yyyy HH:mm:ss", the culture-neutral date-time text the last-login entry is kept in.
std::string FormatLoginDateTime(const LocalDateTime& time);

// The reverse of FormatLoginDateTime; nothing unless the text is exactly that form and a real date.
std::optional<LocalDateTime> ParseLoginDateTime(std::string_view text);

// What the start-up reading of "LastLoginDateTime" decides.
struct LastLogin {
    bool IsFirstAppInstall = true;    // no earlier start recorded
    LocalDateTime lastLoginDateTime;  // the previous start, or now on a first start
    std::string textToStore;          // now, to be written back and flushed at once
};

// `stored` is the entry as read (absent or empty on a first start). A text that does not parse still
// shows an earlier start happened, so it is not a first install; its time is taken as now and the
// problem is logged.
LastLogin ReadLastLogin(const std::optional<std::string>& stored, const LocalDateTime& now);

}  // namespace core
