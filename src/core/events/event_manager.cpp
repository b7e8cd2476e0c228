/*
 * Keeps one ordered listener list per event type and runs it on the raiser's own stack. On and Off
 * edit the lists, and DispatchEvent walks them in subscription order. A listener found dead is
 * blanked during the walk and erased later by RemoveRedundancies, which OnCreated ties to scene
 * loading until OnDestroyed unties it.
 */
#include "core/events/event_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/log.h"
#include "core/platform/core_services.h"
#include "core/type_name.h"

namespace core {

void EventManager::OnCreated() {
    MonoSingleton<EventManager>::OnCreated();
    // The callback holds a handle instead of a raw this, so a scene load after the bus is gone
    // does nothing.
    engine::Handle<EventManager> self(*this);
    sceneLoadedListener_ = GetEngine().Scenes().AddLoadedListener([self](engine::Scene&) {
        if (EventManager* bus = self.Get()) bus->RemoveRedundancies();
    });
}

void EventManager::OnDestroyed() {
    if (sceneLoadedListener_ != 0) GetEngine().Scenes().RemoveListener(sceneLoadedListener_);
    // Zero stands for no registration, so a second call removes nothing.
    sceneLoadedListener_ = 0;
}

void EventManager::On(EVENT_TYPE eventType, onEvent listener) {
    // Duplicates are kept: a listener added twice runs twice per dispatch and needs two Off calls.
    listeners[eventType].push_back(std::move(listener));
}

void EventManager::Off(EVENT_TYPE eventType, const onEvent& listener) {
    const auto entry = listeners.find(eventType);
    if (entry == listeners.end()) return;
    std::vector<onEvent>& list = entry->second;
    const auto found = std::find(list.begin(), list.end(), listener);
    // The entry stays even when its list becomes empty, so HasEntry still answers true until
    // compaction.
    if (found != list.end()) list.erase(found);
}

void EventManager::Off(EVENT_TYPE eventType) {
    listeners.erase(eventType);
}

void EventManager::DispatchEvent(EVENT_TYPE eventType, engine::Component* sender, const EventPayload& param) {
    // Runs before the lookup, so events without listeners are traced too.
    if (const auto& trace = core::Services().trace.event) trace(eventType, sender, param);
    // Looked up again before every step: listeners may subscribe, unsubscribe or drop the entry.
    for (std::size_t i = 0;; ++i) {
        const auto entry = listeners.find(eventType);
        if (entry == listeners.end() || i >= entry->second.size()) return;
        // A copy, because the listener may unsubscribe itself while it runs, which would destroy
        // the element in the list.
        const onEvent listener = entry->second[i];
        if (listener.IsEmpty()) continue;
        if (!listener(eventType, sender, param)) {
            // Every subscriber is meant to unsubscribe before it goes; one that did not is emptied
            // in place (so no later entry shifts) rather than called on freed memory, and the next
            // compaction drops it.
            entry->second[i] = onEvent();
            core::Log(core::LogLevel::Warning, "events",
                      "a listener of " + std::string(EventTypeName(eventType)) +
                          " was destroyed without unsubscribing; it is dropped");
        }
    }
}

void EventManager::RaiseNamedByData(EVENT_TYPE eventType, engine::Component* sender) {
    // Checked before Instance(), so a refused event does not create the bus.
    if (!EventCarriesNothing(eventType)) {
        core::Log(
            core::LogLevel::Error, "events",
            std::string(EventTypeName(eventType)) + " carries a payload, which data cannot give; not raised");
        return;
    }
    Instance()->DispatchEvent(eventType, sender, {});
}

void onEvent::ReportMismatch(EVENT_TYPE eventType) {
    core::Log(core::LogLevel::Error, "events",
              "a listener of " + std::string(EventTypeName(eventType)) +
                  " was raised with another payload than the event declares; it is skipped");
}

std::string EventManager::SenderClassName(const engine::Component* sender) {
    // The null test must come first, since typeid needs a real object to name its class.
    return sender != nullptr ? core::ShortTypeName(typeid(*sender)) : std::string();
}

nlohmann::ordered_json EventManager::TraceFields(EVENT_TYPE eventType, const engine::Component* sender,
                                                 const EventPayload& param) {
    nlohmann::ordered_json fields;
    fields["type"] = std::string(EventTypeName(eventType));
    // A missing sender is written as null, not as the empty text SenderClassName returns for it.
    fields["sender"] = sender != nullptr ? nlohmann::ordered_json(SenderClassName(sender)) : nullptr;
    fields["payload"] = param.ToJson();
    return fields;
}

// Also drops listeners whose target died without any dispatch noticing. With X: [live, blank] and
// Y: [blank], the result is X: [live] and no Y. Indices shift and the map is replaced, so pointers
// from ListenersOf do not survive this call.
void EventManager::RemoveRedundancies() {
    std::map<EVENT_TYPE, std::vector<onEvent>> compacted;
    for (auto& [eventType, list] : listeners) {
        std::erase_if(
            list, [](const onEvent& listener) { return listener.IsEmpty() || !listener.IsTargetAlive(); });
        if (!list.empty()) compacted.emplace(eventType, std::move(list));
    }
    listeners = std::move(compacted);
}

void EventManager::Clear() {
    listeners.clear();
}

const std::vector<onEvent>* EventManager::ListenersOf(EVENT_TYPE eventType) const {
    const auto entry = listeners.find(eventType);
    // Points into the map, so it must not be kept across an Off of the whole type, a compaction or
    // Clear.
    return entry == listeners.end() ? nullptr : &entry->second;
}

}  // namespace core
