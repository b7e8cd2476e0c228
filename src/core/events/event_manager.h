#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "core/events/on_event.h"
#include "core/singleton/mono_singleton.h"
#include "engine/scene/scene_manager.h"

// The synchronous publish/subscribe hub of the game, keyed by EVENT_TYPE. Dispatch walks the live
// list of the type by index, so a listener added to that type during the dispatch runs in the same
// dispatch, and one removed during it shifts the rest down (the entry after it is skipped that
// time). The bus catches nothing: a listener's exception ends the dispatch and reaches the raiser.
// Lists emptied by Off stay until the next scene load, which compacts the map.
class EventManager : public MonoSingleton<EventManager> {
public:
    using TraceHook =
        std::function<void(EVENT_TYPE eventType, const engine::Component* sender, const EventPayload& param)>;

    void On(EVENT_TYPE eventType, onEvent listener);
    // Removes the first listener equal to this one (same target, same method); nothing when none is.
    void Off(EVENT_TYPE eventType, const onEvent& listener);
    // Drops the whole entry of the type.
    void Off(EVENT_TYPE eventType);
    // Returns when every listener has run.
    void DispatchEvent(EVENT_TYPE eventType, engine::Component* sender = nullptr,
                       const EventPayload& param = {});
    // Drops empty entries and the types left without listeners; runs after every scene load.
    void RemoveRedundancies();
    void Clear();

    // Listeners subscribed to the type; nothing when it has no entry (for tests and tools).
    const std::vector<onEvent>* ListenersOf(EVENT_TYPE eventType) const;
    bool HasEntry(EVENT_TYPE eventType) const { return ListenersOf(eventType) != nullptr; }

    // Sees every dispatch before its listeners run; the app points it at the trace. Process-wide,
    // so it survives the bus being made again.
    static void SetTraceHook(TraceHook hook);
    // The sender's class name without namespaces ("Corner"); empty for no sender.
    static std::string SenderClassName(const engine::Component* sender);
    // {"type": "ON_ENTER_CORNER", "sender": "Corner", "payload": 2}: the trace line's own fields.
    static nlohmann::ordered_json TraceFields(EVENT_TYPE eventType, const engine::Component* sender,
                                              const EventPayload& param);

    // Shorthands for the usual subscribe-when-created, unsubscribe-when-destroyed pattern. Removal
    // goes to the existing bus only: a component destroyed while the app shuts down must not make
    // a new one.
    template <class T>
    static void Subscribe(EVENT_TYPE eventType, T& target, onEvent::Method<T> method) {
        Instance()->On(eventType, onEvent(target, method));
    }
    template <class T>
    static void Unsubscribe(EVENT_TYPE eventType, T& target, onEvent::Method<T> method) {
        if (EventManager* bus = Existing()) bus->Off(eventType, onEvent(target, method));
    }
    // Raises on the bus, making it first when needed.
    static void Raise(EVENT_TYPE eventType, engine::Component* sender = nullptr,
                      const EventPayload& param = {}) {
        Instance()->DispatchEvent(eventType, sender, param);
    }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::map<EVENT_TYPE, std::vector<onEvent>> listeners;
    engine::SceneListenerId sceneLoadedListener_ = 0;
};
