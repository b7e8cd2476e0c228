/*
 * Turns a typed event name into its text and passes it on, provided the backend is initialised.
 */
#include "services/analytics/app_events.h"

namespace services {

void LogFBAppEvent(AppEvents& appEvents, FBAppEvent::Name name, const AppEventParams& params) {
    if (!appEvents.IsInitialized()) return;
    appEvents.LogAppEvent(StringValueOf(name).value_or(""), FBAppEvent::VALUE_TO_SUM, params);
}

}  // namespace services
