/*
 * Provides the float and double forms of std::to_chars and std::from_chars on top of snprintf,
 * strtof and strtod. Writing finds the shortest digits that read back as the same value, lays them
 * out in fixed and in scientific form and keeps the shorter text. Reading first measures the
 * prefix that the general format allows and passes just that part to the C function, which by
 * itself would also accept leading spaces, a plus sign or hexadecimal. Both directions count on a
 * C locale whose decimal point is '.'.
 */
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace std {
namespace {

// The shortest decimal digits of `value` (positive and finite) that read back as it, and the
// power of ten of the first digit. Among texts of one length the nearest is the correctly rounded
// one, which is what printf makes.
template <class Real>
void ShortestDigits(Real value, std::string& digits, int& exponent) {
    // 9 for float and 17 for double: with that many digits a value reads back exactly, so the last
    // round matches if no earlier one did.
    constexpr int MAX_DIGITS = std::numeric_limits<Real>::max_digits10;
    char text[64];
    for (int precision = 1; precision <= MAX_DIGITS; ++precision) {
        // The precision of %e counts the digits after the point, hence the minus one. For 0.1 the
        // first round makes "1e-01", which already reads back.
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        Real back;
        if constexpr (std::is_same_v<Real, float>) {
            back = std::strtof(text, nullptr);
        } else {
            back = std::strtod(text, nullptr);
        }
        if (back == value) break;
    }
    // Splits the text at the exponent: "1.25e+02" gives the digits "125" and the exponent 2.
    const char* e = std::strchr(text, 'e');
    digits.clear();
    for (const char* c = text; c < e; ++c) {
        if (*c != '.') digits.push_back(*c);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(e + 1);
}

// Places the point by the power of ten of the first digit. The digits "125" become "0.0125" for
// exponent -2, "12500" for 4 and "12.5" for 1.
std::string Fixed(const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    if (exponent >= count - 1) return digits + std::string(static_cast<size_t>(exponent - (count - 1)), '0');
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<size_t>(exponent + 1));
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char power[16];
    // The exponent has a sign and at least two digits, as in "1.25e+20".
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + power;
}

template <class Real>
to_chars_result Write(char* first, char* last, Real value) {
    std::string text;
    // The sign bit is tested and not value < 0, so negative zero is written as "-0".
    if (std::signbit(value)) text = "-";
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (value == 0) {
        text += "0";
    } else {
        std::string digits;
        int exponent = 0;
        ShortestDigits(std::fabs(value), digits, exponent);
        const std::string fixed = Fixed(digits, exponent);
        const std::string scientific = Scientific(digits, exponent);
        // On equal length the fixed form wins: 10000 stays "10000" beside "1e+04", while 100000
        // becomes "1e+05".
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    // The length is checked before anything is copied, so a buffer that is too small is left
    // untouched. No terminating null is written on success.
    if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest prefix of [first, last) that from_chars's general format takes; empty when none.
size_t PatternLength(const char* first, const char* last) {
    const char* at = first;
    if (at < last && *at == '-') ++at;
    // The longer word comes first; otherwise "infinity" would match as "inf" and leave five
    // letters unread. Case is ignored.
    for (const char* word : {"infinity", "inf", "nan"}) {
        const size_t length = std::strlen(word);
        if (static_cast<size_t>(last - at) >= length && strncasecmp(at, word, length) == 0) {
            return static_cast<size_t>(at - first) + length;
        }
    }
    bool anyDigit = false;
    while (at < last && IsDigit(*at)) ++at, anyDigit = true;
    if (at < last && *at == '.') {
        ++at;
        while (at < last && IsDigit(*at)) ++at, anyDigit = true;
    }
    // Digits on either side of the point are enough, so ".5" and "5." pass, but "-" and "." alone
    // do not.
    if (!anyDigit) return 0;
    if (at < last && (*at == 'e' || *at == 'E')) {
        const char* power = at + 1;
        if (power < last && (*power == '+' || *power == '-')) ++power;
        // The exponent counts only when a digit follows: of "1e+" just the "1" is taken.
        if (power < last && IsDigit(*power)) {
            while (power < last && IsDigit(*power)) ++power;
            at = power;
        }
    }
    return static_cast<size_t>(at - first);
}

template <class Real>
from_chars_result Read(const char* first, const char* last, Real& value) {
    const size_t length = PatternLength(first, last);
    if (length == 0) return {first, errc::invalid_argument};
    // The caller's range need not end in a null, which strtof and strtod require, so they get a
    // copy.
    const std::string text(first, length);
    // The C functions set errno on a range error but do not clear it on success, so an old value
    // would be mistaken for a failure.
    errno = 0;
    char* end = nullptr;
    Real parsed;
    if constexpr (std::is_same_v<Real, float>) {
        parsed = std::strtof(text.c_str(), &end);
    } else {
        parsed = std::strtod(text.c_str(), &end);
    }
    // Carries the stopping point in the copy over to the caller's range.
    const char* stop = first + (end - text.c_str());
    // Out of range leaves the value as it was, as the desktop's from_chars does.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, errc::result_out_of_range};
    // A subnormal result may also set ERANGE, but it is neither zero nor infinite, so it gets here
    // and is stored.
    value = parsed;
    return {stop, errc{}};
}

}  // namespace

to_chars_result to_chars(char* first, char* last, float value) {
    return Write(first, last, value);
}

to_chars_result to_chars(char* first, char* last, double value) {
    return Write(first, last, value);
}

from_chars_result from_chars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

from_chars_result from_chars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

}  // namespace std
