/*
 * Holds the one app-event SDK of the process and routes events to it. ConnectLocalAppEvents
 * connects a local layer but leaves its Init to a hook in the core services, so events logged
 * before that hook runs are dropped.
 */
#include "services/analytics/app_events_connection.h"

#include <utility>

#include "core/platform/core_services.h"
#include "services/services_ports.h"

namespace services {
namespace {

struct Connection {
    std::shared_ptr<AppEvents> appEvents;
};

Connection& State() {
    static Connection connection;
    return connection;
}

}  // namespace

void AppEventsConnection::Connect(std::shared_ptr<AppEvents> appEvents) {
    State().appEvents = std::move(appEvents);
}

// A borrowed pointer: it stays good only while the SDK is connected here or owned elsewhere.
AppEvents* AppEventsConnection::Current() {
    return State().appEvents.get();
}

const AppEventPlatform& AppEventsConnection::Platform() {
    return Services().appEventPlatform;
}

void AppEventsConnection::Reset() {
    State() = Connection{};
}

std::shared_ptr<LocalAppEvents> ConnectLocalAppEvents(const std::filesystem::path& dataFolder,
                                                      TraceSink trace, std::string platformName) {
    auto local = std::make_shared<LocalAppEvents>(dataFolder, std::move(trace));
    AppEventsConnection::Connect(local);
    Services().appEventPlatform = {std::move(platformName)};
    // The hook holds the layer weakly, so it does not keep it alive and does nothing once it is
    // gone.
    std::weak_ptr<LocalAppEvents> weak = local;
    core::Services().initAppEvents = [weak] {
        if (auto events = weak.lock()) events->Init();
    };
    return local;
}

void LogFBAppEvent(FBAppEvent::Name name, const AppEventParams& params) {
    if (AppEvents* appEvents = AppEventsConnection::Current()) LogFBAppEvent(*appEvents, name, params);
}

}  // namespace services
