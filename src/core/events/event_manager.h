#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/events/event_payload.h"
#include "core/events/event_payload_of.h"
#include "core/events/event_type.h"
#include "core/events/on_event.h"
#include "core/singleton/mono_singleton.h"
#include "engine/scene/scene_manager.h"

namespace core {

// The synchronous publish/subscribe hub of the game, keyed by EVENT_TYPE. Dispatch walks the live
// list of the type by index, so a listener added to that type during the dispatch runs in the same
// dispatch, and one removed during it shifts the rest down (the entry after it is skipped that
// time). Every dispatch is shown to core::Services().trace.event first. The bus catches nothing: a listener's
// exception ends the dispatch and reaches the raiser. Lists emptied by Off stay until the next scene load,
// which compacts the map.
class EventManager : public MonoSingleton<EventManager> {
public:
    // The untyped core of the bus, for tools and tests that watch events whatever they carry.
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

    // The sender's class name without namespaces ("Corner"); empty for no sender.
    static std::string SenderClassName(const engine::Component* sender);
    // {"type": "ON_ENTER_CORNER", "sender": "Corner", "payload": 2}: the trace line's own fields.
    static nlohmann::ordered_json TraceFields(EVENT_TYPE eventType, const engine::Component* sender,
                                              const EventPayload& param);

    // Subscribes the target's method to E, for the usual subscribe-when-created,
    // unsubscribe-when-destroyed pattern. The method reads E's declared payload, so a listener of
    // the wrong payload does not compile. Removal goes to the existing bus only: a component
    // destroyed while the app shuts down must not make a new one.
    template <EVENT_TYPE E, class T>
    static void Subscribe(T& target, std::type_identity_t<onEvent::Method<T, PayloadOf<E>>> method) {
        Instance()->On(E, onEvent::Of<E, T>(target, method));
    }
    template <EVENT_TYPE E, class T>
    static void Unsubscribe(T& target, std::type_identity_t<onEvent::Method<T, PayloadOf<E>>> method) {
        if (EventManager* bus = Existing()) bus->Off(E, onEvent::Of<E, T>(target, method));
    }
    // A listener of the payload as it travels, whatever the event: for tools and tests that watch
    // several events at once.
    template <class T>
    static void SubscribeRaw(EVENT_TYPE eventType, T& target, onEvent::RawMethod<T> method) {
        Instance()->On(eventType, onEvent::Raw(target, method));
    }
    template <class T>
    static void UnsubscribeRaw(EVENT_TYPE eventType, T& target, onEvent::RawMethod<T> method) {
        if (EventManager* bus = Existing()) bus->Off(eventType, onEvent::Raw(target, method));
    }
    // The same for a table of Listen<E, &T::Method>() rows, in the table's order.
    template <class T, std::size_t N>
    static void SubscribeAll(T& target, const EventSubscription<T> (&table)[N]) {
        for (const EventSubscription<T>& row : table) Instance()->On(row.type, row.listener(target));
    }
    template <class T, std::size_t N>
    static void UnsubscribeAll(T& target, const EventSubscription<T> (&table)[N]) {
        EventManager* bus = Existing();
        if (bus == nullptr) return;
        for (const EventSubscription<T>& row : table) bus->Off(row.type, row.listener(target));
    }

    // Raises E on the bus (making the bus first when needed): with no payload for the events that
    // carry nothing, and with exactly E's declared payload for the others (a text may be given as
    // a literal).
    template <EVENT_TYPE E>
    requires std::is_same_v<PayloadOf<E>, NoPayload>
    static void Raise(engine::Component* sender = nullptr) { Instance()->DispatchEvent(E, sender, {}); }
    template <EVENT_TYPE E, class P>
    requires(!std::is_same_v<PayloadOf<E>, NoPayload> &&
             (std::is_same_v<std::remove_cvref_t<P>, PayloadOf<E>> ||
              (std::is_same_v<PayloadOf<E>, std::string> &&
               std::is_convertible_v<P, std::string_view>))) static void Raise(engine::Component* sender,
                                                                               P&& payload) {
        Instance()->DispatchEvent(E, sender, EventPayload::From(PayloadOf<E>(std::forward<P>(payload))));
    }
    // Raises an event named by data (an item's event). Data gives no payload, so an event that
    // carries one is refused with an error instead of reaching its listeners empty.
    static void RaiseNamedByData(EVENT_TYPE eventType, engine::Component* sender);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::map<EVENT_TYPE, std::vector<onEvent>> listeners;
    engine::SceneListenerId sceneLoadedListener_ = 0;
};

}  // namespace core
