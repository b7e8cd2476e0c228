#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/pointer_event.h"
#include "engine/scene/transform.h"

namespace engine {

class Engine;
class Scene;

// A node of a scene: name, tag, layer, an active flag, a transform and components. It owns its
// children and components; its scene owns it when it is a root. Create objects through a Scene,
// a parent object or the Engine; destroy them with Destroy (deferred to the end of the phase).
class SceneObject {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        transform_.NoteLayerChange();
        NoteLayoutChangeIfWatched();
    }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs the activation or deactivation hooks of every component below that changes state.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    SceneObject* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject& Child(int index) const { return *children_[static_cast<size_t>(index)]; }
    // The scene of the hierarchy's root.
    Scene* GetScene() const;
    Engine& GetEngine() const { return engine_; }

    // A new child at the end of the sibling order, with identity local transform.
    SceneObject& CreateChild(std::string name);

    // Constructs T with args and attaches it; on a live object its OnCreated and OnActivated run
    // before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        result.pointerHooks_ = PointerHooksOf<T>();
        result.typeIndex_ = detail::ComponentTypeIndex<T>();
        AttachComponent(std::move(component));
        return result;
    }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Depth-first over this object and its descendants; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component& ComponentAt(int index) const { return *components_[static_cast<size_t>(index)]; }

    // Deferred to the end of the current frame phase; handles read missing afterwards.
    void Destroy();
    bool IsDestroying() const { return destroyPending_; }

    HandleId HandleIdOf() const { return slot_.Id(); }
    Handle<SceneObject> GetHandle() const { return Handle<SceneObject>(*this); }

    // The UI layout marks the objects it reads as watched. Whatever could change its result on a
    // watched object (activity, children or their order, components or whether they are enabled,
    // layer, destruction) moves the process-wide layout revision on, so a layout
    // that finds the revision where it left it, and the few plain fields it compares itself
    // unchanged, may keep its last result.
    void WatchForLayout() { layoutWatched_ = true; }
    static std::uint64_t LayoutRevision() { return layoutRevision_; }
    // A watched object's local place, rotation or scale changing does not move the revision: it
    // counts apart, and the object keeps the count of its last move, so a layout can re-place
    // just the objects moved since it last looked.
    static std::uint64_t LayoutMoves() { return layoutMoves_; }
    std::uint64_t LastLayoutMove() const { return lastLayoutMove_; }
    // For changes that are not an object's own (a canvas joining or leaving the UI).
    static void NoteLayoutChange() { ++layoutRevision_; }

    // Calls one trigger hook on every component of a live object (disabled ones too, so a
    // component can enable itself in response), each guarded against exceptions.
    void SendTrigger(TriggerHook hook, Component& other);
    // Calls one pointer hook on every active and enabled component, guarded.
    void SendPointer(PointerHook hook, PointerEventData& event);

private:
    friend class Component;
    friend class Transform;
    friend class Lifecycle;
    friend class Scene;
    friend class SceneManager;
    friend class ObjectPool;
    friend class NameIndex;

    void AttachComponent(std::unique_ptr<Component> component);
    // Moves this object under newParent, or to the roots of scene when newParent is null.
    void Reparent(SceneObject* newParent, Scene* scene);
    void RefreshActiveInHierarchy();
    void NoteLayoutChangeIfWatched() const {
        if (layoutWatched_) ++layoutRevision_;
    }
    void NoteLayoutMoveIfWatched() {
        if (layoutWatched_) lastLayoutMove_ = ++layoutMoves_;
    }
    std::unique_ptr<SceneObject> DetachFromOwner();
    std::vector<std::unique_ptr<SceneObject>>& OwnerList() const;

    detail::HandleSlot slot_;
    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // False while the object is being built by a scene builder or template factory: no hooks yet.
    bool awake_ = false;
    // Set while its destruction runs; the object no longer counts as live.
    bool destroying_ = false;
    bool destroyPending_ = false;
    bool layoutWatched_ = false;
    uint16_t poolBucket_ = 0;
    std::uint32_t nameSlot_ = 0;  // the object's place in its engine's NameIndex (fits beside the flags)
    std::uint64_t lastLayoutMove_ = 0;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    static inline std::uint64_t layoutRevision_ = 0;
    static inline std::uint64_t layoutMoves_ = 0;
};

template <class T>
T* SceneObject::GetComponent() const {
    if constexpr (std::is_base_of_v<Component, T>) {
        for (const auto& component : components_) {
            if (component->Is<T>()) return static_cast<T*>(component.get());
        }
    } else {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    if constexpr (std::is_base_of_v<Component, T>) {
        for (const auto& component : components_) {
            if (component->Is<T>()) out.push_back(static_cast<T*>(component.get()));
        }
    } else {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
        }
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
