#include "engine/platform/url_opener.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/platform/log.h"

extern char** environ;

namespace engine {
namespace {

constexpr const char* TAG = "url";
constexpr std::string_view MARKET_PREFIX = "market://";
constexpr std::string_view STORE_WEB_PREFIX = "https://play.google.com/store/apps/";

std::string LowerScheme(std::string_view url) {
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

Result<void> Refuse(std::string_view url, const std::string& reason) {
    // The refused text may come from a server; it is quoted, not trusted.
    Log::Warning(TAG, "refused to open \"" + std::string(url.substr(0, 200)) + "\": " + reason);
    return Error{"refused to open the address: " + reason};
}

}  // namespace

Result<void> CheckUrl(std::string_view url) {
    if (url.empty()) {
        return Error{"the address is empty"};
    }
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return Error{"the address contains a space or a control character"};
        }
    }
    const std::string scheme = LowerScheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "market") {
        return Error{"only http, https and market addresses may be opened"};
    }
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
        return Error{"the address has no host"};
    }
    return {};
}

std::string DesktopUrlOpener::DesktopAddress(std::string_view url) {
    if (LowerScheme(url) == "market") {
        return std::string(STORE_WEB_PREFIX) + std::string(url.substr(MARKET_PREFIX.size()));
    }
    return std::string(url);
}

Result<void> DesktopUrlOpener::Open(std::string_view url) {
    if (auto valid = CheckUrl(url); !valid) {
        return Refuse(url, valid.error());
    }
    trace_.OpenUrl(url);
    const std::string address = DesktopAddress(url);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        const std::string message = "cannot start xdg-open: " + std::string(std::strerror(failed));
        Log::Error(TAG, message);
        return Error{message};
    }
    // xdg-open ends as soon as the browser has the address; a waiter reaps it then, so no finished
    // child lingers until the next address.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    Log::Info(TAG, "opening " + address);
    return {};
}

Result<void> HeadlessUrlOpener::Open(std::string_view url) {
    if (auto valid = CheckUrl(url); !valid) {
        return Refuse(url, valid.error());
    }
    trace_.OpenUrl(url);
    opened_.emplace_back(url);
    return {};
}

}  // namespace engine
