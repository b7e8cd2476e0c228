/*
 * Turns object and component state into hook calls. Creation, the closing of a construction scope
 * and destruction all lead to Reconcile, which compares what a component should be with its
 * created_ and activated_ flags and runs the hooks that close the gap. Activation also enters the
 * component in the flat lists that RunPass walks and queues it for FlushFirstActive. Hooks can
 * re-enter this code, so flags are set before a hook runs and list entries are blanked instead of
 * erased.
 */
#include "engine/scene/lifecycle.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/sequence_scheduler.h"

namespace engine {
Lifecycle::Lifecycle(Engine& engine) : engine_(engine) {}

bool Lifecycle::IsLive(const SceneObject& object) {
    return object.awake_ && object.activeInHierarchy_ && !object.destroying_;
}

Lifecycle::~Lifecycle() = default;

void Lifecycle::EndConstruction() {
    assert(constructionDepth_ > 0 && "construction scope closed twice");
    // Nested scopes only count down: with two open, the first close takes the depth from 2 to 1
    // and returns, and the second reaches 0 and wakes the batch.
    if (--constructionDepth_ > 0) return;
    std::vector<Handle<SceneObject>> batch;
    batch.swap(constructed_);
    for (const Handle<SceneObject>& handle : batch) {
        SceneObject* object = handle.Get();
        // Awaken marks a whole subtree, so a child listed after its parent is already awake here.
        // A child listed before its parent fails the test below and wakes with the parent.
        if (object == nullptr || object->awake_) continue;
        // Objects under a parent that is still being built wake with that parent.
        if (object->parent_ == nullptr || object->parent_->awake_) Awaken(*object);
    }
    batch.clear();
    if (constructed_.empty()) constructed_.swap(batch);
}

void Lifecycle::OnObjectCreated(SceneObject& object) {
    object.RefreshActiveInHierarchy();
    if (constructionDepth_ > 0) {
        constructed_.push_back(object.GetHandle());
        return;
    }
    if (object.parent_ == nullptr || object.parent_->awake_) Awaken(object);
}

void Lifecycle::MarkAwake(SceneObject& object) {
    object.awake_ = true;
    for (const auto& child : object.children_) MarkAwake(*child);
}

void Lifecycle::Awaken(SceneObject& object) {
    // The whole subtree counts as awake before the first hook runs, so an object that a hook
    // creates under it need not wait for its parent.
    MarkAwake(object);
    ReconcileSubtree(object);
}

void Lifecycle::Reconcile(Component& component) {
    SceneObject& object = *component.object_;
    if (IsLive(object) && !component.created_) {
        // Set before the call, so a Reconcile started from inside OnCreated does not run the hook
        // again; activated_ below works the same way.
        component.created_ = true;
        engine_.Guard("OnCreated", &component, [&] { component.OnCreated(); });
    }
    // Hooks may have changed the object's state; decide on what holds now.
    const bool live = IsLive(object) && !component.destroyPending_;
    // A component with destroyPending_ set is not live here, so one that is still active gets
    // OnDeactivated before it is destroyed.
    const bool shouldBeActive = live && component.enabled_;
    if (shouldBeActive && !component.activated_) {
        component.activated_ = true;
        AddToLists(component);
        if (!component.started_) pendingFirstActive_.push_back(component.GetHandle());
        engine_.Guard("OnActivated", &component, [&] { component.OnActivated(); });
    } else if (!shouldBeActive && component.activated_) {
        component.activated_ = false;
        RemoveFromLists(component);
        engine_.Guard("OnDeactivated", &component, [&] { component.OnDeactivated(); });
    }
    // This tests live and not enabled_, so merely disabling a component does not stop its
    // sequences here.
    if (!live && component.firstSequence_ != Component::NO_SEQUENCE) {
        engine_.Sequences().StopOwnedBy(component);
    }
}

void Lifecycle::ReconcileSubtree(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) Reconcile(*object.components_[i]);
    size_t i = 0;
    while (i < object.children_.size()) {
        SceneObject* child = object.children_[i].get();
        ReconcileSubtree(*child);
        // A hook may have moved this child elsewhere; then the next sibling now sits at i.
        if (i < object.children_.size() && object.children_[i].get() == child) ++i;
    }
}

// listSlots_[k] is the component's index in lists_[k], or -1 when it is not there. k follows the
// FrameHook values, so Frame is bit 1u << 1 = 2 in unusedHooks_.
void Lifecycle::AddToLists(Component& component) {
    for (size_t k = 0; k < lists_.size(); ++k) {
        if ((component.unusedHooks_ & (1u << k)) != 0 || component.listSlots_[k] >= 0) continue;
        component.listSlots_[k] = static_cast<int32_t>(lists_[k].items.size());
        lists_[k].items.push_back(&component);
    }
}

void Lifecycle::RemoveFromLists(Component& component) {
    for (size_t k = 0; k < lists_.size(); ++k) {
        const int32_t slot = component.listSlots_[k];
        if (slot < 0) continue;
        // Blanked, not erased: erasing would shift the entries behind it, making their listSlots_
        // wrong and a running pass skip a component.
        lists_[k].items[static_cast<size_t>(slot)] = nullptr;
        component.listSlots_[k] = -1;
        ++lists_[k].holes;
    }
}

// Closes the holes and keeps the order: A, null, B becomes A, B, with B's slot going from 2 to 1.
// The write index never passes the read position, so nothing unread is overwritten.
void Lifecycle::Compact(size_t list) {
    std::vector<Component*>& items = lists_[list].items;
    size_t write = 0;
    for (Component* component : items) {
        if (component == nullptr) continue;
        component->listSlots_[list] = static_cast<int32_t>(write);
        items[write++] = component;
    }
    items.resize(write);
    lists_[list].holes = 0;
}

void Lifecycle::FlushFirstActive() {
    // Indexed: first-active hooks that spawn objects append to this very list.
    for (size_t i = 0; i < pendingFirstActive_.size(); ++i) {
        Component* component = pendingFirstActive_[i].Get();
        // A component switched off and on before the flush is queued twice, and started_ rejects
        // the second entry. An inactive one is dropped without loss, as Reconcile queues it again
        // on its next activation.
        if (component == nullptr || component->started_ || !component->activated_) continue;
        component->started_ = true;
        engine_.Guard("OnFirstActive", component, [&] { component->OnFirstActive(); });
    }
    pendingFirstActive_.clear();
}

void Lifecycle::RunPass(FrameHook hook) {
    FlushFirstActive();
    const size_t k = static_cast<size_t>(hook);
    const uint8_t bit = static_cast<uint8_t>(1u << k);
    HookList& list = lists_[k];
    // Components activated during the pass join from the next pass on.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = list.items[i];
        if (component == nullptr) continue;
        switch (hook) {
            case FrameHook::PhysicsStep:
                engine_.Guard("OnPhysicsStep", component, [&] { component->OnPhysicsStep(); });
                break;
            case FrameHook::Frame:
                engine_.Guard("OnFrame", component, [&] { component->OnFrame(); });
                break;
            case FrameHook::LateFrame:
                engine_.Guard("OnLateFrame", component, [&] { component->OnLateFrame(); });
                break;
        }
        // A component whose unused bit is set by now leaves the list. The pointer test covers a
        // hook that deactivated its own component: that slot is already blank and counted as a
        // hole.
        if ((component->unusedHooks_ & bit) != 0 && list.items[i] == component) {
            list.items[i] = nullptr;
            component->listSlots_[k] = -1;
            ++list.holes;
        }
    }
    if (list.holes > 0) Compact(k);
}

size_t Lifecycle::ListSize(FrameHook hook) const {
    const HookList& list = lists_[static_cast<size_t>(hook)];
    return list.items.size() - list.holes;
}

void Lifecycle::RequestDestroy(SceneObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    object.NoteLayoutChangeIfWatched();
    pendingObjects_.push_back(object.GetHandle());
}

void Lifecycle::RequestDestroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    pendingComponents_.push_back(component.GetHandle());
}

void Lifecycle::FlushDestroyed() {
    while (HasPendingDestroy()) {
        // Hooks may queue more while this batch runs, so they fill the pending list while the loop
        // walks a separate one; the outer while takes up what they added.
        processingObjects_.swap(pendingObjects_);
        for (const Handle<SceneObject>& handle : processingObjects_) {
            // Children of an object destroyed earlier in the batch are already gone.
            if (SceneObject* object = handle.Get()) DestroyNow(*object);
        }
        processingObjects_.clear();
        // Components come after objects, so one whose object just died resolves to null and is
        // skipped.
        processingComponents_.swap(pendingComponents_);
        for (const Handle<Component>& handle : processingComponents_) {
            if (Component* component = handle.Get()) DestroyComponentNow(*component);
        }
        processingComponents_.clear();
    }
}

void Lifecycle::MarkDestroying(SceneObject& object) {
    object.destroying_ = true;
    object.destroyPending_ = true;
    object.NoteLayoutChangeIfWatched();
    for (const auto& child : object.children_) MarkDestroying(*child);
}

void Lifecycle::CallDestroyed(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.created_) engine_.Guard("OnDestroyed", &component, [&] { component.OnDestroyed(); });
    }
    for (size_t i = 0; i < object.children_.size(); ++i) CallDestroyed(*object.children_[i]);
}

// The order matters: marking makes the subtree not live, reconciling then deactivates its
// components and stops their sequences, and OnDestroyed runs before anything is detached and
// freed.
void Lifecycle::DestroyNow(SceneObject& object) {
    MarkDestroying(object);
    ReconcileSubtree(object);
    CallDestroyed(object);
    std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
    owned.reset();
}

void Lifecycle::DestroyComponentNow(Component& component) {
    Reconcile(component);
    engine_.Sequences().StopOwnedBy(component);
    if (component.created_) engine_.Guard("OnDestroyed", &component, [&] { component.OnDestroyed(); });
    auto& components = component.object_->components_;
    auto found =
        std::find_if(components.begin(), components.end(),
                     [&](const std::unique_ptr<Component>& entry) { return entry.get() == &component; });
    if (found != components.end()) {
        component.object_->NoteLayoutChangeIfWatched();
        components.erase(found);
    }
}

ConstructionScope::ConstructionScope(Engine& engine) : engine_(engine) {
    engine_.GetLifecycle().BeginConstruction();
}

// Closing the outermost scope runs the waiting hooks inside this destructor; the scope also closes
// when the building code throws.
ConstructionScope::~ConstructionScope() {
    engine_.GetLifecycle().EndConstruction();
}

}  // namespace engine
