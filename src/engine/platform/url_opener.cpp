/*
 * Vets addresses before anything is opened: CheckUrl gives the verdict, RefuseUrl turns a bad one
 * into a log line and an error, and BrowserAddress rewrites store links. An opener calls them in
 * that order.
 */
#include "engine/platform/url_opener.h"

#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "url";
constexpr std::string_view MARKET_PREFIX = "market://";
constexpr std::string_view STORE_WEB_PREFIX = "https://play.google.com/store/apps/";

}  // namespace

std::string UrlScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        return {};
    }
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return scheme;
}

std::string BrowserAddress(std::string_view url) {
    if (UrlScheme(url) == "market") {
        return std::string(STORE_WEB_PREFIX) + std::string(url.substr(MARKET_PREFIX.size()));
    }
    return std::string(url);
}

Result<void> RefuseUrl(std::string_view url, const std::string& reason) {
    // The refused text may come from a server; it is quoted, not trusted.
    Log::Warning(TAG, "refused to open \"" + std::string(url.substr(0, 200)) + "\": " + reason);
    return Error{"refused to open the address: " + reason};
}

Result<void> CheckUrl(std::string_view url) {
    if (url.empty()) {
        return Error{"the address is empty"};
    }
    for (const char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return Error{"the address contains a space or a control character"};
        }
    }
    const std::string scheme = UrlScheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "market") {
        return Error{"only http, https and market addresses may be opened"};
    }
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
        return Error{"the address has no host"};
    }
    return {};
}

Result<void> HeadlessUrlOpener::Open(std::string_view url) {
    if (auto valid = CheckUrl(url); !valid) {
        return RefuseUrl(url, valid.error());
    }
    trace_.OpenUrl(url);
    opened_.emplace_back(url);
    return {};
}

}  // namespace engine
