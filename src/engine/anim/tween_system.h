#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/easing.h"
#include "engine/base/slot_pool.h"
#include "engine/loop/sequence.h"
#include "engine/scene/handle.h"

namespace engine {

class Component;
class Engine;
class SceneObject;
class TweenSystem;
class Transform;

// Names one tween; reads as inactive once it completes, is killed or loses its target.
struct TweenHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsSet() const { return generation != 0; }
    bool operator==(const TweenHandle&) const = default;
};

// A sequence may `co_await` a tween's end.
inline EndAwaiter operator co_await(TweenHandle handle) {
    return {WaitKind::Tween, PackId(handle.index, handle.generation)};
}

// "Shortest" turns along the shortest arc to the target; "Beyond360" interpolates the Euler
// angles numerically, so a target 420 degrees away makes more than a full turn.
enum class RotateMode : uint8_t { Shortest, Beyond360 };

// A tween just made, for chaining its settings. Keep the TweenHandle, not this.
class Tween {
public:
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Runs once when the tween reaches its end (not when it is killed or loses its target).
    Tween& OnComplete(std::function<void()> callback);
    // The target is an offset from the value captured at the first update.
    Tween& SetRelative(bool relative = true);
    // Advance on unscaled time, so it runs while the game is paused by a zero time scale.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle Handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

private:
    friend class TweenSystem;
    Tween(TweenSystem& system, TweenHandle handle) : system_(&system), handle_(handle) {}
    TweenSystem* system_;
    TweenHandle handle_;
};

// Runs every tween once a frame, after the frame-waiting sequences, in the order they were made
// (so with several tweens on one property the newest writes last and wins). A tween captures its
// start value at its first update after its delay, not when made; a zero duration snaps there.
// It keeps a weak handle to its target and dies silently with it. Storage is recycled: making
// and finishing tweens in steady play does not allocate.
class TweenSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
    Tween Move(Transform& target, const glm::vec3& to, float duration);
    // One axis (0 x, 1 y, 2 z) of the position; the other axes stay free for other writers.
    Tween LocalMoveAxis(Transform& target, int axis, float to, float duration);
    Tween MoveAxis(Transform& target, int axis, float to, float duration);
    Tween LocalMoveY(Transform& target, float to, float duration) {
        return LocalMoveAxis(target, 1, to, duration);
    }
    Tween LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Shortest);
    Tween Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Transform& target, const glm::quat& to, float duration);
    Tween Scale(Transform& target, const glm::vec3& to, float duration);
    Tween ScaleAxis(Transform& target, int axis, float to, float duration);
    // Shakes the local position around where it is at the first update and ends back there.
    // vibrato: shakes per second; randomness: degrees a shake may turn away from the reverse of
    // the previous one. A zero z strength keeps the shake in the x-y plane (UI elements).
    Tween ShakeLocalPosition(Transform& target, float duration, const glm::vec3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

    // A property of a component read and written through two plain functions (captureless
    // lambdas convert); V is float, glm::vec2, glm::vec3 or glm::vec4. The tween dies with owner.
    template <class T, class V>
    Tween To(T& owner, std::type_identity_t<V (*)(T&)> get, std::type_identity_t<void (*)(T&, V)> set, V to,
             float duration);

    // complete: jump to the end and run the completion callback first.
    void Kill(TweenHandle handle, bool complete = false);
    // Tweens of this object's transform and of its components' properties.
    void KillTweensOf(const SceneObject& object);
    void KillAll();
    bool IsActive(TweenHandle handle) const;
    size_t ActiveCount() const { return active_; }

    void Update(float deltaTime, float unscaledDeltaTime);

private:
    friend class Tween;
    using RawFunction = void (*)();
    using GetThunk = glm::vec4 (*)(RawFunction, Component&);
    using SetThunk = void (*)(RawFunction, Component&, const glm::vec4&);

    enum class Property : uint8_t {
        LocalPosition,
        WorldPosition,
        LocalAxis,
        WorldAxis,
        LocalRotation,
        WorldRotation,
        LocalEuler,
        WorldEuler,
        LocalScale,
        ScaleAxis,
        Shake,
        Custom,
    };

    struct Slot {
        bool started = false;
        bool relative = false;
        bool ignoreTimeScale = false;
        bool snapping = false;
        bool fadeOut = false;
        Property property = Property::LocalPosition;
        Ease ease = DEFAULT_EASE;
        uint8_t axis = 0;
        HandleId target;
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 strength{0.0f};
        glm::vec3 shakeFrom{0.0f};
        glm::vec3 shakeTo{0.0f};
        glm::vec3 shakeDirection{0.0f};
        float randomness = 0.0f;
        int vibrato = 0;
        int segments = 0;
        int segment = 0;
        RawFunction getter = nullptr;
        RawFunction setter = nullptr;
        GetThunk getThunk = nullptr;
        SetThunk setThunk = nullptr;
        std::function<void()> onComplete;
    };

    template <class V>
    static glm::vec4 ToVec4(const V& value);
    template <class V>
    static V FromVec4(const glm::vec4& value);
    template <class T, class V>
    static glm::vec4 GetVia(RawFunction function, Component& owner) {
        return ToVec4(reinterpret_cast<V (*)(T&)>(function)(static_cast<T&>(owner)));
    }
    template <class T, class V>
    static void SetVia(RawFunction function, Component& owner, const glm::vec4& value) {
        reinterpret_cast<void (*)(T&, V)>(function)(static_cast<T&>(owner), FromVec4<V>(value));
    }

    Tween Make(Property property, HandleId target, float duration, Slot*& slot);
    Tween MakeCustom(Component& owner, RawFunction get, RawFunction set, GetThunk getThunk, SetThunk setThunk,
                     const glm::vec4& to, float duration);
    Slot* Resolve(TweenHandle handle);
    // Returns false when the target is gone.
    bool Capture(Slot& slot);
    bool Apply(Slot& slot, float progress);
    glm::vec3 NextShakePoint(Slot& slot, int index);
    void Free(uint32_t index);
    void Complete(uint32_t index);

    Engine& engine_;
    // Stable, so that a slot stays in place while a custom getter or setter makes new tweens.
    StableSlotPool<TweenHandle, Slot> slots_;
    std::vector<TweenHandle> order_;
    size_t active_ = 0;
};

template <class V>
glm::vec4 TweenSystem::ToVec4(const V& value) {
    if constexpr (std::is_same_v<V, float>) {
        return {value, 0.0f, 0.0f, 0.0f};
    } else if constexpr (std::is_same_v<V, glm::vec2>) {
        return {value, 0.0f, 0.0f};
    } else if constexpr (std::is_same_v<V, glm::vec3>) {
        return {value, 0.0f};
    } else {
        static_assert(std::is_same_v<V, glm::vec4>, "tweened values are float, vec2, vec3 or vec4");
        return value;
    }
}

template <class V>
V TweenSystem::FromVec4(const glm::vec4& value) {
    if constexpr (std::is_same_v<V, float>) {
        return value.x;
    } else if constexpr (std::is_same_v<V, glm::vec2>) {
        return glm::vec2(value);
    } else if constexpr (std::is_same_v<V, glm::vec3>) {
        return glm::vec3(value);
    } else {
        return value;
    }
}

template <class T, class V>
Tween TweenSystem::To(T& owner, std::type_identity_t<V (*)(T&)> get,
                      std::type_identity_t<void (*)(T&, V)> set, V to, float duration) {
    static_assert(std::is_base_of_v<Component, T>, "the owner of a tweened property is a component");
    return MakeCustom(owner, reinterpret_cast<RawFunction>(get), reinterpret_cast<RawFunction>(set),
                      &GetVia<T, V>, &SetVia<T, V>, ToVec4(to), duration);
}

}  // namespace engine
