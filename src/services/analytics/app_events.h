#pragma once

#include <optional>
#include <string_view>

#include "services/analytics/app_event_params.h"
#include "services/analytics/fb_app_event.h"

namespace services {

// The app-event SDK as the game calls it: initialise once, then log named events with an optional
// value to sum and a parameter set. What happens to an event afterwards belongs to the SDK.
class AppEvents {
public:
    virtual ~AppEvents() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init() = 0;
    virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                             const AppEventParams& params) = 0;
};

// The game's one way of reporting an event: with the event's text and a value to sum of 1, and only
// while the SDK says it is initialised; an event raised earlier is dropped, never queued.
void LogFBAppEvent(AppEvents& appEvents, FBAppEvent::Name name, const AppEventParams& params);

}  // namespace services
