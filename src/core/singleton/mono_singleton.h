#pragma once

#include <cassert>
#include <string>

#include "core/type_name.h"
#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace core {

// Base of every manager: one globally reachable instance of T, found in the loaded scenes or made on
// demand on a hidden holder object in the keep-alive scene. The instance is remembered through a weak
// handle, so a destroyed instance reads as missing and the next Instance() finds or makes another.
// The newest T to be created wins; duplicates are not hunted down.
template <class T>
class MonoSingleton : public engine::Component {
public:
    // The instance, found or created first when missing. Needs a current engine.
    static T* Instance() {
        if (T* alive = instance_.Get()) return alive;
        engine::Engine& engine = engine::Engine::Current();
        T* found = engine.Scenes().template FindObjectOfType<T>();
        instance_ = found != nullptr ? engine::Handle<T>(*found) : engine::Handle<T>();
        if (found != nullptr) return found;
        engine::SceneObject& holder = engine.Scenes().KeepAlive().CreateObject(HolderName());
        T& created = holder.AddComponent<T>();
        instance_ = engine::Handle<T>(created);
        return &created;
    }

    // The instance when one is alive (an instance whose destruction is queued still counts until it
    // is gone); never creates. For code that runs while the app shuts down (unsubscribing in
    // OnDestroyed), where making a new manager would be pointless.
    static T* Existing() { return instance_.Get(); }

    static bool HasInstance() { return Existing() != nullptr; }

protected:
    MonoSingleton() = default;

    // The creation hook: the new component becomes the instance. Overrides call this first.
    void OnCreated() override { instance_ = engine::Handle<T>(static_cast<T&>(*this)); }

private:
    static std::string HolderName() { return core::ShortTypeName<T>() + " (singleton)"; }

    inline static engine::Handle<T> instance_;
};

}  // namespace core
