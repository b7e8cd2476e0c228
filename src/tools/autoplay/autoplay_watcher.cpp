#include "tools/autoplay/autoplay_watcher.h"

#include "core/events/event_manager.h"
#include "engine/engine.h"

namespace tools::autoplay {
namespace {

constexpr EVENT_TYPE WATCHED[] = {EVENT_TYPE::START_GAME, EVENT_TYPE::END_GAME, EVENT_TYPE::DEAD,
                                  EVENT_TYPE::REVIVE, EVENT_TYPE::ON_GET_MONEY};

}  // namespace

void AutoplayWatcher::OnCreated() {
    for (EVENT_TYPE type : WATCHED) EventManager::SubscribeRaw(type, *this, &AutoplayWatcher::OnGameEvent);
}

void AutoplayWatcher::OnDestroyed() {
    for (EVENT_TYPE type : WATCHED) EventManager::UnsubscribeRaw(type, *this, &AutoplayWatcher::OnGameEvent);
}

void AutoplayWatcher::OnGameEvent(EVENT_TYPE eventType, engine::Component*, const EventPayload&) {
    switch (eventType) {
        case EVENT_TYPE::START_GAME:
            ++attempts;
            break;
        case EVENT_TYPE::END_GAME:
            ++cleared;
            ++results;
            lastResultTime = GetEngine().Time();
            lastResultWasFailure = false;
            break;
        case EVENT_TYPE::DEAD:
            ++failed;
            ++results;
            lastResultTime = GetEngine().Time();
            lastResultWasFailure = true;
            break;
        case EVENT_TYPE::REVIVE:
            // The failure turned into a continued run: it is no result after all.
            ++revives;
            --failed;
            --results;
            lastResultWasFailure = false;
            break;
        case EVENT_TYPE::ON_GET_MONEY:
            ++jewels;
            break;
        default:
            break;
    }
}

}  // namespace tools::autoplay
