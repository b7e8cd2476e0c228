/*
 * Counts purchases and decides at start-up when the game was last opened. The login text written
 * by FormatLoginDateTime on one start is read back by ParseLoginDateTime on the next.
 * ReadLastLogin joins the two: it takes the clock and the stored entry as arguments and touches no
 * store, so its caller must write textToStore back.
 */
#include "core/config/device_preferences.h"

#include <cstdio>
#include <limits>

#include "core/log.h"

namespace core {

void PayInfo::AddPurchase(float dollars, std::int64_t unixSeconds) {
    PayTotalDollar += dollars;
    // The count stops at the largest int, because one more would be signed overflow, which is
    // undefined.
    if (PayCount < std::numeric_limits<int>::max()) ++PayCount;
    // The stored stamp is a 32-bit int; a time it cannot hold leaves the last one in place.
    if (unixSeconds >= 0 && unixSeconds <= std::numeric_limits<int>::max()) {
        LastPayUnixTimeStamp = static_cast<int>(unixSeconds);
    }
}

namespace {

bool IsLeapYear(int year) {
    // 2024 and 2000 are leap years, 1900 is not: it divides by 100 but not by 400.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must already be 1 to 12, as it indexes the table.
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Reads exactly `width` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
    // The caller guarantees that at + width lies within the text; no bounds are checked here.
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string FormatLoginDateTime(const LocalDateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", time.month, time.day, time.year,
                  time.hour, time.minute, time.second);
    return text;
}

std::optional<LocalDateTime> ParseLoginDateTime(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const auto month = Digits(text, 0, 2), day = Digits(text, 3, 2), year = Digits(text, 6, 4);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
    // The month is tested before the day, so DaysInMonth is never asked about month 0 or 13.
    // 02/29/2023 is refused here, 02/29/2024 passes.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return LocalDateTime{*year, *month, *day, *hour, *minute, *second};
}

LastLogin ReadLastLogin(const std::optional<std::string>& stored, const LocalDateTime& now) {
    LastLogin result;
    result.lastLoginDateTime = now;
    result.textToStore = FormatLoginDateTime(now);
    if (!stored || stored->empty()) return result;

    result.IsFirstAppInstall = false;
    if (const auto previous = ParseLoginDateTime(*stored)) {
        result.lastLoginDateTime = *previous;
    } else {
        core::Log(core::LogLevel::Warning, "preferences",
                  "\"LastLoginDateTime\" is not a date-time; taking this start as the last login");
    }
    return result;
}

}  // namespace core
