#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/handle.h"

namespace engine {

class Component;
class Engine;
class SceneObject;

enum class FrameHook : uint8_t { PhysicsStep = 0, Frame = 1, LateFrame = 2 };

// Runs the component hooks in the order the game relies on, and owns the flat per-frame lists.
//
// A component is live while its object is built, active in the hierarchy and not being
// destroyed. Becoming live runs OnCreated once (even for a disabled component); becoming live and
// enabled runs OnActivated and queues OnFirstActive, which runs before the next frame or physics
// pass. Objects made inside a construction scope (a scene builder, a template factory) get no
// hooks until the outermost scope closes, so a whole scene runs its creation and activation hooks
// before any first-active hook. Destruction is queued and done at the end of the frame phase.
class Lifecycle {
public:
    explicit Lifecycle(Engine& engine);
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();
    bool IsConstructing() const { return constructionDepth_ > 0; }

    // Built, active in the hierarchy and not being destroyed: its components may run hooks.
    static bool IsLive(const SceneObject& object);

    void OnObjectCreated(SceneObject& object);
    void Awaken(SceneObject& object);
    void Reconcile(Component& component);
    void ReconcileSubtree(SceneObject& object);

    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    // Destroys everything queued, including what the destruction hooks queue in turn.
    void FlushDestroyed();
    bool HasPendingDestroy() const { return !pendingObjects_.empty() || !pendingComponents_.empty(); }
    // Immediate, for unloading at shutdown: hooks run, memory is released before returning.
    void DestroyNow(SceneObject& object);

    void FlushFirstActive();
    void RunPass(FrameHook hook);
    // Components currently in a per-frame list (for tests and benchmarks).
    size_t ListSize(FrameHook hook) const;

private:
    struct HookList {
        std::vector<Component*> items;
        size_t holes = 0;
    };

    void AddToLists(Component& component);
    void RemoveFromLists(Component& component);
    void Compact(size_t list);
    void DestroyComponentNow(Component& component);
    void MarkAwake(SceneObject& object);
    void MarkDestroying(SceneObject& object);
    void CallDestroyed(SceneObject& object);

    Engine& engine_;
    int constructionDepth_ = 0;
    std::vector<Handle<SceneObject>> constructed_;
    std::array<HookList, 3> lists_;
    std::vector<Handle<Component>> pendingFirstActive_;
    std::vector<Handle<SceneObject>> pendingObjects_;
    std::vector<Handle<SceneObject>> processingObjects_;
    std::vector<Handle<Component>> pendingComponents_;
    std::vector<Handle<Component>> processingComponents_;
};

// Builds a hierarchy without running hooks until the outermost scope ends.
class ConstructionScope {
public:
    explicit ConstructionScope(Engine& engine);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Engine& engine_;
};

}  // namespace engine
