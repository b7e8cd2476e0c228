#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

// A bus listener: one method bound to one target component. Two listeners are equal when they bind
// the same method to the same target, so a component unsubscribes with a freshly made listener:
//   EventManager::Instance()->Off(EVENT_TYPE::DEAD, onEvent(*this, &World::OnLevelFailed));
// The target is held through a weak handle, so a listener whose target is gone is detectable
// instead of calling into freed memory.
class onEvent {
public:
    template <class T>
    using Method = void (T::*)(EVENT_TYPE eventType, engine::Component* sender, const EventPayload& param);

    // The empty listener; calling it does nothing.
    onEvent() = default;

    template <class T>
    onEvent(T& target, Method<T> method) : target_(target.GetHandle()), ops_(&OpsFor<T>::ops) {
        static_assert(std::is_base_of_v<engine::Component, T>, "listeners bind methods of components");
        static_assert(sizeof(Method<T>) <= sizeof(Storage), "member pointer too large for a listener");
        new (&storage_) Method<T>(method);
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
    // Room for a member-function pointer of a class with single or multiple inheritance.
    struct alignas(alignof(std::max_align_t)) Storage {
        unsigned char bytes[2 * sizeof(void*)];
    };

    struct Ops {
        void (*invoke)(engine::Component& target, const Storage& method, EVENT_TYPE eventType,
                       engine::Component* sender, const EventPayload& param);
        bool (*equals)(const Storage& a, const Storage& b);
    };

    // One Ops per target class: equal Ops pointers mean the same class, so comparing the stored
    // member pointers as that class's type is sound.
    template <class T>
    struct OpsFor {
        static const Method<T>& MethodIn(const Storage& storage) {
            return *std::launder(reinterpret_cast<const Method<T>*>(&storage));
        }
        static void Invoke(engine::Component& target, const Storage& method, EVENT_TYPE eventType,
                           engine::Component* sender, const EventPayload& param) {
            (static_cast<T&>(target).*MethodIn(method))(eventType, sender, param);
        }
        static bool Equals(const Storage& a, const Storage& b) { return MethodIn(a) == MethodIn(b); }
        static constexpr Ops ops{&Invoke, &Equals};
    };

    engine::Handle<engine::Component> target_;
    const Ops* ops_ = nullptr;
    Storage storage_{};
};
