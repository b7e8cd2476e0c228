/*
 * Keeps running totals of game events for AutoplayDriver, which polls them each frame to decide
 * when to move on from a result, take a revive or finish.
 */
#include "tools/autoplay/autoplay_watcher.h"

#include "core/events/event_manager.h"
#include "engine/engine.h"

namespace tools::autoplay {
namespace {

// Subscribing and unsubscribing both walk this list, so they stay paired; a new case in
// OnGameEvent needs its type here too.
constexpr core::EVENT_TYPE WATCHED[] = {core::EVENT_TYPE::START_GAME, core::EVENT_TYPE::END_GAME,
                                        core::EVENT_TYPE::DEAD, core::EVENT_TYPE::REVIVE,
                                        core::EVENT_TYPE::ON_GET_MONEY};

}  // namespace

void AutoplayWatcher::OnCreated() {
    for (core::EVENT_TYPE type : WATCHED)
        core::EventManager::SubscribeRaw(type, *this, &AutoplayWatcher::OnGameEvent);
}

void AutoplayWatcher::OnDestroyed() {
    for (core::EVENT_TYPE type : WATCHED)
        core::EventManager::UnsubscribeRaw(type, *this, &AutoplayWatcher::OnGameEvent);
}

void AutoplayWatcher::OnGameEvent(core::EVENT_TYPE eventType, engine::Component*, const core::EventPayload&) {
    switch (eventType) {
        case core::EVENT_TYPE::START_GAME:
            ++attempts;
            break;
        case core::EVENT_TYPE::END_GAME:
            ++cleared;
            ++results;
            // Finished() waits until more than one second past this time.
            lastResultTime = GetEngine().Time();
            lastResultWasFailure = false;
            break;
        case core::EVENT_TYPE::DEAD:
            ++failed;
            ++results;
            lastResultTime = GetEngine().Time();
            // AfterResult tries the revive button only while this is set.
            lastResultWasFailure = true;
            break;
        case core::EVENT_TYPE::REVIVE:
            // The failure turned into a continued run: it is no result after all.
            ++revives;
            // Takes back what the preceding DEAD added: from zero, death, revive, then clear
            // leaves failed 0, cleared 1, results 1.
            --failed;
            --results;
            lastResultWasFailure = false;
            break;
        case core::EVENT_TYPE::ON_GET_MONEY:
            ++jewels;
            break;
        default:
            break;
    }
}

}  // namespace tools::autoplay
