#include "engine/platform/desktop/desktop_url_opener.h"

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

}  // namespace

Result<void> DesktopUrlOpener::Open(std::string_view url) {
    if (auto valid = CheckUrl(url); !valid) {
        return RefuseUrl(url, valid.error());
    }
    trace_.OpenUrl(url);
    const std::string address = BrowserAddress(url);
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

}  // namespace engine
