/*
 * Keeps a tree of objects consistent while it changes. An object's owner, either its parent or its
 * scene, holds it in one list, and Reparent moves it between such lists. Structural edits share a
 * pattern: the object's own data and links are updated first, a watched object moves the layout
 * revision on, and the Lifecycle is called last, so that hooks meet the finished structure. The
 * awake_ flag decides whether an edit reaches the components' hooks. Trigger and pointer events go
 * to the components in turn, through the engine's guard.
 */
#include "engine/scene/scene_object.h"

#include <cassert>

#include "engine/engine.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/name_index.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : slot_(this), engine_(engine), name_(std::move(name)), transform_(*this) {
    engine_.Names().Add(*this);
}

SceneObject::~SceneObject() {
    // Children go before components, and both while the name and transform still exist. Default
    // member destruction runs in reverse order of declaration and would take the components first.
    children_.clear();
    components_.clear();
    engine_.Names().Remove(*this);
}

void SceneObject::SetName(std::string name) {
    if (name == name_) return;
    NameIndex& names = engine_.Names();
    // The index is told while the object still carries its old name, and again once it has the new
    // one.
    names.Remove(*this);
    name_ = std::move(name);
    names.Add(*this);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    NoteLayoutChangeIfWatched();
    // The flags of the whole subtree must be settled before the Lifecycle compares them with what
    // each component has been told.
    RefreshActiveInHierarchy();
    if (awake_) engine_.GetLifecycle().ReconcileSubtree(*this);
    if (!active && poolBucket_ != 0) engine_.Pool().NoteInactive(*this);
}

Scene* SceneObject::GetScene() const {
    const SceneObject* object = this;
    while (object->parent_ != nullptr) object = object->parent_;
    // Only a root carries a scene pointer; on a child it is null, hence the climb.
    return object->scene_;
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(engine_, std::move(name));
    SceneObject& result = *child;
    result.parent_ = this;
    children_.push_back(std::move(child));
    NoteLayoutChangeIfWatched();
    engine_.GetLifecycle().OnObjectCreated(result);
    return result;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.object_ = this;
    components_.push_back(std::move(component));
    NoteLayoutChangeIfWatched();
    // On an object still being built nothing runs here; its components wait until the object is
    // awakened.
    if (awake_) engine_.GetLifecycle().Reconcile(attached);
}

void SceneObject::Destroy() {
    engine_.GetLifecycle().RequestDestroy(*this);
}

void SceneObject::RefreshActiveInHierarchy() {
    const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // Descendants depend on this flag alone from above, so an unchanged value means the subtree is
    // already right. Activating a child under an inactive parent ends here: the result was false
    // and stays false.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    for (const auto& child : children_) child->RefreshActiveInHierarchy();
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::OwnerList() const {
    assert((parent_ != nullptr || scene_ != nullptr) && "a root object without a scene");
    return parent_ != nullptr ? parent_->children_ : scene_->roots_;
}

std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    NoteLayoutChangeIfWatched();
    // Both ends are noted because either may be watched, and parent_ still names the old parent
    // here.
    if (parent_ != nullptr) parent_->NoteLayoutChangeIfWatched();
    auto& list = OwnerList();
    // From the back: pooled objects are mostly taken from the end of the pool's child list.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].get() != this) continue;
        // Ownership is taken out before the erase, which would otherwise destroy the object. The
        // erase keeps the remaining siblings in order.
        std::unique_ptr<SceneObject> owned = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return owned;
    }
    assert(false && "scene object missing from its owner's list");
    return nullptr;
}

void SceneObject::Reparent(SceneObject* newParent, Scene* scene) {
    // Detaching has to come before parent_ changes, since OwnerList uses parent_ and scene_ to
    // find the list to search.
    std::unique_ptr<SceneObject> self = DetachFromOwner();
    parent_ = newParent;
    if (newParent != nullptr) {
        newParent->NoteLayoutChangeIfWatched();
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        assert(scene != nullptr && "a root object needs a scene");
        scene_ = scene;
        scene->roots_.push_back(std::move(self));
    }
    RefreshActiveInHierarchy();
    Lifecycle& lifecycle = engine_.GetLifecycle();
    // An awake object only has its activity reconciled. One not yet awake is awakened on joining
    // an awake parent or becoming a root, unless construction is in progress.
    if (awake_) {
        lifecycle.ReconcileSubtree(*this);
    } else if (!lifecycle.IsConstructing() && (parent_ == nullptr || parent_->awake_)) {
        lifecycle.Awaken(*this);
    }
}

void SceneObject::SendTrigger(TriggerHook hook, Component& other) {
    if (!awake_ || !activeInHierarchy_ || destroying_) return;
    // Indexing with a fresh size each time tolerates a hook that adds components, which may
    // reallocate the list; the component itself stays put on the heap.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (!component.created_ || component.destroyPending_) continue;
        switch (hook) {
            case TriggerHook::Enter:
                engine_.Guard("OnTriggerEnter", &component, [&] { component.OnTriggerEnter(other); });
                break;
            case TriggerHook::Stay:
                engine_.Guard("OnTriggerStay", &component, [&] { component.OnTriggerStay(other); });
                break;
            case TriggerHook::Exit:
                engine_.Guard("OnTriggerExit", &component, [&] { component.OnTriggerExit(other); });
                break;
        }
    }
}

void SceneObject::SendPointer(PointerHook hook, PointerEventData& event) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Read just before each call, so a state change made by an earlier component's hook
        // counts.
        if (!c.activated_) continue;
        switch (hook) {
            case PointerHook::Down:
                engine_.Guard("OnPointerDown", &c, [&] { c.OnPointerDown(event); });
                break;
            case PointerHook::Up:
                engine_.Guard("OnPointerUp", &c, [&] { c.OnPointerUp(event); });
                break;
            case PointerHook::Click:
                engine_.Guard("OnPointerClick", &c, [&] { c.OnPointerClick(event); });
                break;
            case PointerHook::Enter:
                engine_.Guard("OnPointerEnter", &c, [&] { c.OnPointerEnter(event); });
                break;
            case PointerHook::Exit:
                engine_.Guard("OnPointerExit", &c, [&] { c.OnPointerExit(event); });
                break;
            case PointerHook::BeginDrag:
                engine_.Guard("OnBeginDrag", &c, [&] { c.OnBeginDrag(event); });
                break;
            case PointerHook::Drag:
                engine_.Guard("OnDrag", &c, [&] { c.OnDrag(event); });
                break;
            case PointerHook::EndDrag:
                engine_.Guard("OnEndDrag", &c, [&] { c.OnEndDrag(event); });
                break;
        }
    }
}

}  // namespace engine
