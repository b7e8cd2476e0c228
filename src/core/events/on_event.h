#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "core/events/event_payload.h"
#include "core/events/event_payload_of.h"
#include "core/events/event_type.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace core {

// A bus listener: one method bound to one target component. Two listeners are equal when they bind
// the same method to the same target, so a component unsubscribes with a freshly made listener
// (EventManager::Unsubscribe does that). The target is held through a weak handle, so a listener
// whose target is gone is detectable instead of calling into freed memory.
//
// A typed listener's method reads the payload its event declares (event_payload_of.h):
//   void OnSwipeInput(EVENT_TYPE, engine::Component* sender, const glm::vec2& delta);
// A raw listener reads the payload as it travels, for tools that watch several events at once.
class onEvent {
public:
    template <class T, class P>
    using Method = void (T::*)(EVENT_TYPE eventType, engine::Component* sender, const P& param);
    template <class T>
    using RawMethod = Method<T, EventPayload>;

    // The empty listener; calling it does nothing.
    onEvent() = default;

    // A listener of the event E, reading E's declared payload.
    template <EVENT_TYPE E, class T>
    static onEvent Of(T& target, Method<T, PayloadOf<E>> method) {
        return onEvent(target, method);
    }

    // A listener that reads the payload as it travels (EventPayload), whatever the event.
    template <class T>
    static onEvent Raw(T& target, RawMethod<T> method) {
        return onEvent(target, method);
    }

    bool IsEmpty() const { return ops_ == nullptr; }
    bool IsTargetAlive() const { return target_.IsAlive(); }
    engine::Handle<engine::Component> Target() const { return target_; }

    // Runs the method on the target; false (and nothing runs) when empty or the target is gone.
    bool operator()(EVENT_TYPE eventType, engine::Component* sender, const EventPayload& param) const {
        engine::Component* target = target_.Get();
        if (ops_ == nullptr || target == nullptr) return false;
        ops_->invoke(*target, storage_, eventType, sender, param);
        return true;
    }

    bool operator==(const onEvent& other) const {
        if (ops_ != other.ops_ || !(target_ == other.target_)) return false;
        return ops_ == nullptr || ops_->equals(storage_, other.storage_);
    }

private:
    template <class T, class P>
    onEvent(T& target, Method<T, P> method) : target_(target.GetHandle()), ops_(&OpsFor<T, P>::OPS) {
        static_assert(std::is_base_of_v<engine::Component, T>, "listeners bind methods of components");
        static_assert(sizeof(Method<T, P>) <= sizeof(Storage), "member pointer too large for a listener");
        new (&storage_) Method<T, P>(method);
    }

    // Room for a member-function pointer of a class with single or multiple inheritance.
    struct alignas(alignof(std::max_align_t)) Storage {
        unsigned char bytes[2 * sizeof(void*)];
    };

    struct Ops {
        void (*invoke)(engine::Component& target, const Storage& method, EVENT_TYPE eventType,
                       engine::Component* sender, const EventPayload& param);
        bool (*equals)(const Storage& a, const Storage& b);
    };

    // One Ops per target class and payload type: equal Ops pointers mean the same class and
    // payload, so comparing the stored member pointers as that type is sound.
    template <class T, class P>
    struct OpsFor {
        static const Method<T, P>& MethodIn(const Storage& storage) {
            return *std::launder(reinterpret_cast<const Method<T, P>*>(&storage));
        }
        static void Invoke(engine::Component& target, const Storage& method, EVENT_TYPE eventType,
                           engine::Component* sender, const EventPayload& param) {
            T& typed = static_cast<T&>(target);
            if constexpr (std::is_same_v<P, EventPayload>) {
                (typed.*MethodIn(method))(eventType, sender, param);
            } else if constexpr (std::is_same_v<P, NoPayload>) {
                (typed.*MethodIn(method))(eventType, sender, NoPayload{});
            } else {
                // Typed raises put exactly P here; only a raw raise of the wrong kind could not.
                const P* payload = param.Get<P>();
                if (payload == nullptr) {
                    ReportMismatch(eventType);
                    return;
                }
                (typed.*MethodIn(method))(eventType, sender, *payload);
            }
        }
        static bool Equals(const Storage& a, const Storage& b) { return MethodIn(a) == MethodIn(b); }
        static constexpr Ops OPS{&Invoke, &Equals};
    };

    static void ReportMismatch(EVENT_TYPE eventType);

    engine::Handle<engine::Component> target_;
    const Ops* ops_ = nullptr;
    Storage storage_{};
};

// One row of a component's table of subscriptions, checked like Subscribe:
//   constexpr EventSubscription<Player> SUBSCRIPTIONS[] = {
//       Listen<EVENT_TYPE::ON_PLAYER_HIT, &Player::OnHit>(), ...};
template <class T>
struct EventSubscription {
    EVENT_TYPE type;
    onEvent (*listener)(T& target);
};

namespace event_detail {
template <class M>
struct MethodClass;
template <class T, class P>
struct MethodClass<void (T::*)(EVENT_TYPE, engine::Component*, const P&)> {
    using type = T;
};
}  // namespace event_detail

template <EVENT_TYPE E, auto M>
constexpr EventSubscription<typename event_detail::MethodClass<decltype(M)>::type> Listen() {
    using T = typename event_detail::MethodClass<decltype(M)>::type;
    return {E, [](T& target) { return onEvent::Of<E, T>(target, M); }};
}

}  // namespace core
