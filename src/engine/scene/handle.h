#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/base/slot_pool.h"

namespace engine {

class Component;
class SceneObject;

// Index plus generation of one slot of the handle table. Generation 0 is never issued, so a
// zero id is the null handle.
struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

namespace detail {

// The slot table behind every weak handle. A slot's generation moves on when its object dies, so
// a handle kept past that reads missing even after the slot is reused.
class HandleTable {
public:
    static HandleId Acquire(void* target) { return Pool().Add(target); }
    static void Release(HandleId id);
    static void* Resolve(HandleId id) {
        void* const* target = Pool().Get(id);
        return target != nullptr ? *target : nullptr;
    }

private:
    // Inline, as every handle read goes through it: a call cost more than the lookup itself.
    static SlotPool<HandleId, void*>& Pool() {
        static SlotPool<HandleId, void*> pool;
        return pool;
    }
};

// One registered slot, held by a scene object or component for its whole life.
class HandleSlot {
public:
    explicit HandleSlot(void* target) : id_(HandleTable::Acquire(target)) {}
    ~HandleSlot() { HandleTable::Release(id_); }
    HandleSlot(const HandleSlot&) = delete;
    HandleSlot& operator=(const HandleSlot&) = delete;
    HandleId Id() const { return id_; }

private:
    HandleId id_;
};

}  // namespace detail

// A weak reference to a scene object or a component: reads as missing once the target is destroyed.
// Store these, never raw pointers, in anything that may outlive the target.
template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(const T& target) : id_(target.HandleIdOf()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : id_(other.Id()) {}

    // The target, or nullptr when it is gone (or the handle was never set).
    T* Get() const {
        void* raw = detail::HandleTable::Resolve(id_);
        if (raw == nullptr) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(raw));
        } else {
            return static_cast<T*>(raw);
        }
    }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    void Reset() { id_ = {}; }
    HandleId Id() const { return id_; }
    bool operator==(const Handle& other) const { return id_ == other.id_; }

    static Handle FromId(HandleId id) {
        Handle handle;
        handle.id_ = id;
        return handle;
    }

private:
    HandleId id_;
};

// A handle to a component of a more general type, narrowed to T; null when the target is not a T.
template <class T, class U>
Handle<T> HandleCast(const Handle<U>& handle) {
    U* target = handle.Get();
    if (target == nullptr || dynamic_cast<T*>(target) == nullptr) return {};
    return Handle<T>::FromId(handle.Id());
}

}  // namespace engine
