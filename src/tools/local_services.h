#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "tools/service_host/request_log.h"

namespace tools {

// What the game asks of the maker's servers when --local-services runs them in its own process.
// The host itself (tools/service_host, with cpp-httplib and through it OpenSSL) is a module the
// game loads only for that option, so a normal run neither maps nor initialises those libraries.
class LocalServices {
public:
    virtual ~LocalServices() = default;
    // "http://127.0.0.1:PORT", without a trailing slash.
    virtual std::string Address() const = 0;
    // The settings that point every service of the game at the host, as settings-file keys.
    virtual std::map<std::string, std::string> GameSettings() const = 0;
    // Where the host keeps every request it received.
    virtual std::filesystem::path RequestFile() const = 0;
    // Requests whose path starts with `pathPrefix`, oldest first.
    virtual std::vector<RecordedRequest> FindRequests(const std::string& pathPrefix) const = 0;
};

struct LocalServicesOptions {
    std::filesystem::path dataDir;
    // One line per request; empty prints nothing.
    std::function<void(std::string_view line)> printLine;
};

// The module's file name, and the version of the calls between it and the game: a module from
// another build is refused rather than called.
inline constexpr const char* LOCAL_SERVICES_MODULE = "velloway-service-host.so";
inline constexpr int LOCAL_SERVICES_INTERFACE = 1;

// The module's entry points, looked up by these names.
using LocalServicesInterfaceFunction = int (*)();
using StartLocalServicesFunction = void (*)(const LocalServicesOptions& options,
                                            engine::Result<std::unique_ptr<LocalServices>>& started);

// Loads the module (next to the running program, the folder above it, or ../libexec/velloway from
// it, as installed) and starts the host on a free loopback port. The error names the module and
// says why it did not load or start.
engine::Result<std::unique_ptr<LocalServices>> StartLocalServices(const LocalServicesOptions& options);

}  // namespace tools
