#pragma once

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "engine/scene/component.h"

namespace tools::autoplay {

// Counts what the bot's runs came to, from the bus: it lives on the keep-alive scene for the whole
// session, across every reload of the game scene.
class AutoplayWatcher : public engine::Component {
public:
    int attempts = 0;
    int cleared = 0;
    int failed = 0;
    int jewels = 0;
    int revives = 0;
    // Level results so far (a revived failure is not one) and the game time of the latest.
    int results = 0;
    double lastResultTime = 0.0;
    bool lastResultWasFailure = false;

    void OnCreated() override;
    void OnDestroyed() override;

    void OnGameEvent(core::EVENT_TYPE eventType, engine::Component* sender, const core::EventPayload& param);
};

}  // namespace tools::autoplay
