#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/loop/sequence.h"
#include "engine/scene/handle.h"
#include "engine/scene/pointer_event.h"

namespace engine {

class Engine;
class Lifecycle;
class SceneObject;
class Transform;

// Base of every behaviour attached to a scene object. The engine calls the hooks below; their
// timing is the game's contract (see Lifecycle for the order).
class Component;

// The pointer hooks T overrides, read from the member types at compile time: an override makes
// `&T::OnPointerDown` a member of T (or of the class between T and Component that overrides it).
template <class T>
constexpr PointerHookMask PointerHooksOf();

namespace detail {

// A small dense number for each concrete component type, handed out the first time a component of
// that type is added; searches by type index tables with it instead of asking the RTTI.
std::uint32_t NextComponentTypeIndex();
template <class T>
std::uint32_t ComponentTypeIndex() {
    static const std::uint32_t index = NextComponentTypeIndex();
    return index;
}

}  // namespace detail

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    // A disabled component keeps its object's creation hook but gets no activation, frame or
    // pointer hooks until enabled again.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True between OnActivated and OnDeactivated.
    bool IsActiveAndEnabled() const { return activated_; }
    bool IsDestroying() const { return destroyPending_; }

    template <class T>
    T* GetComponent() const;

    // Runs the sequence's body at once up to its first wait. Refused (logged, empty handle) while
    // the object is inactive. The sequence stops when the object is deactivated or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    // Immediate; a sequence that stops itself ends at its next wait.
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    HandleId HandleIdOf() const { return slot_.Id(); }
    Handle<Component> GetHandle() const { return Handle<Component>(*this); }
    // "ObjectName (TypeName)", for log lines.
    std::string Describe() const;

    // Once, when the object is first active after creation (at once for an active object).
    virtual void OnCreated() {}
    // Every time the component becomes active and enabled; OnDeactivated also runs on destroy.
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // Once, before the component's first frame or physics callback.
    virtual void OnFirstActive() {}
    virtual void OnDestroyed() {}

    // Per-step and per-frame callbacks. Do not call these base versions from an override: the base
    // marks the component as not needing that callback, which keeps the per-frame lists short.
    virtual void OnPhysicsStep() { unusedHooks_ |= PHYSICS_BIT; }
    virtual void OnFrame() { unusedHooks_ |= FRAME_BIT; }
    virtual void OnLateFrame() { unusedHooks_ |= LATE_BIT; }

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Trigger callbacks from the physics binding; other is the volume component of the other side.
    virtual void OnTriggerEnter(Component& /*other*/) {}
    virtual void OnTriggerStay(Component& /*other*/) {}
    virtual void OnTriggerExit(Component& /*other*/) {}

    // Pointer callbacks from the UI input layer.
    virtual void OnPointerDown(PointerEventData& /*event*/) {}
    virtual void OnPointerUp(PointerEventData& /*event*/) {}
    virtual void OnPointerClick(PointerEventData& /*event*/) {}
    virtual void OnPointerEnter(PointerEventData& /*event*/) {}
    virtual void OnPointerExit(PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(PointerEventData& /*event*/) {}
    virtual void OnDrag(PointerEventData& /*event*/) {}
    virtual void OnEndDrag(PointerEventData& /*event*/) {}

    // The pointer hooks this component's type overrides, found when it was added; the UI input
    // layer routes each event to the nearest object up the hit chain that implements that hook.
    PointerHookMask PointerHooks() const { return pointerHooks_; }

    // The dense index of this component's concrete type (see detail::ComponentTypeIndex).
    std::uint32_t TypeIndex() const { return typeIndex_; }

    // Whether this component is a T (or derives from one). The answer for each concrete type is
    // learnt once with a dynamic_cast and then read from a table: lookups by type run every frame
    // over every UI node and every wall block, and the RTTI walk compares type names as strings.
    template <class T>
    bool Is() const;
    // This component as a T, or null when it is none.
    template <class T>
    T* As() {
        return Is<T>() ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* As() const {
        return Is<T>() ? static_cast<const T*>(this) : nullptr;
    }

private:
    friend class Lifecycle;
    friend class SceneObject;
    friend class SequenceScheduler;

    static constexpr uint8_t PHYSICS_BIT = 1;
    static constexpr uint8_t FRAME_BIT = 2;
    static constexpr uint8_t LATE_BIT = 4;
    static constexpr uint32_t NO_SEQUENCE = UINT32_MAX;

    detail::HandleSlot slot_;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool activated_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    uint8_t unusedHooks_ = 0;
    PointerHookMask pointerHooks_ = 0;
    std::array<int32_t, 3> listSlots_{-1, -1, -1};
    uint32_t firstSequence_ = NO_SEQUENCE;
    std::uint32_t typeIndex_ = 0;
};

template <class T>
bool Component::Is() const {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        // One table per T, grown as new concrete types meet it: -1 unknown, else the verdict.
        static std::vector<std::int8_t> verdicts;
        if (typeIndex_ == 0) return dynamic_cast<const T*>(this) != nullptr;
        if (typeIndex_ < verdicts.size() && verdicts[typeIndex_] >= 0) return verdicts[typeIndex_] != 0;
        if (verdicts.size() <= typeIndex_) verdicts.resize(typeIndex_ + 1, -1);
        const bool is = dynamic_cast<const T*>(this) != nullptr;
        verdicts[typeIndex_] = is ? 1 : 0;
        return is;
    }
}

template <class T>
constexpr PointerHookMask PointerHooksOf() {
    using Hook = void (Component::*)(PointerEventData&);
    PointerHookMask mask = 0;
    const auto note = [&mask](bool overridden, PointerHook hook) {
        if (overridden) mask |= PointerHookBit(hook);
    };
    note(!std::is_same_v<decltype(&T::OnPointerDown), Hook>, PointerHook::Down);
    note(!std::is_same_v<decltype(&T::OnPointerUp), Hook>, PointerHook::Up);
    note(!std::is_same_v<decltype(&T::OnPointerClick), Hook>, PointerHook::Click);
    note(!std::is_same_v<decltype(&T::OnPointerEnter), Hook>, PointerHook::Enter);
    note(!std::is_same_v<decltype(&T::OnPointerExit), Hook>, PointerHook::Exit);
    note(!std::is_same_v<decltype(&T::OnBeginDrag), Hook>, PointerHook::BeginDrag);
    note(!std::is_same_v<decltype(&T::OnDrag), Hook>, PointerHook::Drag);
    note(!std::is_same_v<decltype(&T::OnEndDrag), Hook>, PointerHook::EndDrag);
    return mask;
}

}  // namespace engine
