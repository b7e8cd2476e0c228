#include "services/analytics/app_events_connection.h"

#include <utility>

namespace services {
namespace {

struct Connection {
    std::shared_ptr<AppEvents> appEvents;
    AppEventPlatform platform{"Headless"};
};

Connection& State() {
    static Connection connection;
    return connection;
}

}  // namespace

void AppEventsConnection::Connect(std::shared_ptr<AppEvents> appEvents) {
    State().appEvents = std::move(appEvents);
}

AppEvents* AppEventsConnection::Current() {
    return State().appEvents.get();
}

void AppEventsConnection::SetPlatform(AppEventPlatform platform) {
    State().platform = std::move(platform);
}

const AppEventPlatform& AppEventsConnection::Platform() {
    return State().platform;
}

void AppEventsConnection::Reset() {
    State() = Connection{};
}

void LogFBAppEvent(FBAppEvent::Name name, const AppEventParams& params) {
    if (AppEvents* appEvents = AppEventsConnection::Current()) LogFBAppEvent(*appEvents, name, params);
}

}  // namespace services
