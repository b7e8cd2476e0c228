#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "services/analytics/app_event_params.h"
#include "services/analytics/app_events.h"
#include "services/analytics/local_app_events.h"
#include "services/trace_sink.h"

namespace services {

// The app-event SDK the process reports to, and the platform value its events carry. The app
// connects both once at start-up; until then there is no SDK and every event is dropped, exactly
// as events raised before the vendor SDK is ready are.
class AppEventsConnection {
public:
    AppEventsConnection() = delete;

    static void Connect(std::shared_ptr<AppEvents> appEvents);
    // The connected SDK, or nullptr.
    static AppEvents* Current();
    // The platform of services::Services(): "Headless" until the app names the running one.
    static const AppEventPlatform& Platform();
    // Back to no SDK and the headless platform (tests).
    static void Reset();
};

// The build without the vendor SDK: app events go to "app_events.jsonl" in the data folder and to the
// trace as kind "app_event", from the moment the game manager initialises the SDK (core services'
// initAppEvents, which this points at the local layer's Init).
std::shared_ptr<LocalAppEvents> ConnectLocalAppEvents(const std::filesystem::path& dataFolder,
                                                      TraceSink trace, std::string platformName);

// Logs through the connected SDK when there is one and it reports itself initialised.
void LogFBAppEvent(FBAppEvent::Name name, const AppEventParams& params);

}  // namespace services
