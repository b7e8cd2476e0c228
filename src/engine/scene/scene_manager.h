#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/sequence.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Engine;

enum class LoadMode { Async, Immediate };

// One requested scene load; a sequence may `co_await` it.
struct SceneLoadHandle {
    uint64_t id = 0;
    bool IsSet() const { return id != 0; }
};

inline EndAwaiter operator co_await(SceneLoadHandle handle) {
    return {WaitKind::SceneLoad, handle.id};
}

// Fills a freshly made scene with its objects. Hooks run after it returns.
using SceneBuilder = std::function<void(Scene& scene)>;
using SceneCallback = std::function<void(Scene& scene)>;
using SceneListenerId = uint64_t;

// The registered scenes and the loaded ones. Loading is additive: a load builds a new scene at the
// start of a later frame (the next one for an immediate load), runs its creation and activation
// hooks, tells the "loaded" listeners and then the caller's callback; its first-active hooks follow
// before that frame's physics. Unloading destroys the scene's objects at the end of the phase,
// then tells the "unloaded" listeners. The hidden keep-alive scene holds what must outlive loads.
class SceneManager {
public:
    SceneManager(Engine& engine, int asyncLoadFrames);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    // An unknown name is logged and gives an unset handle, which reads as done.
    SceneLoadHandle Load(std::string_view name, LoadMode mode = LoadMode::Async, SceneCallback onLoaded = {});
    bool IsDone(SceneLoadHandle handle) const;
    // Unloads the first loaded scene of that name; false when none is loaded.
    bool Unload(std::string_view name);
    void Unload(Scene& scene);

    // The first loaded, not unloading scene of that name.
    Scene* Find(std::string_view name) const;
    Scene& KeepAlive() const { return *scenes_.front(); }
    // Where Engine::CreateObject and parentless instances go: the first loaded scene unless set.
    Scene& ActiveScene() const;
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    // Moves the object, as a root, to the keep-alive scene so that unloads leave it alone.
    void KeepAcrossLoads(SceneObject& object);

    // All scenes, the keep-alive one first, then in load order.
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& SceneAt(int index) const { return *scenes_[static_cast<size_t>(index)]; }

    // First component of type T on an object active in the hierarchy (or any, when asked), over
    // the loaded scenes in load order and then the keep-alive scene.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    // First active object of that name, searched the same way.
    SceneObject* FindObject(std::string_view name) const;
    // Every object of that name the same walk would reach, in the order it would reach them
    // (replaces `out`'s contents).
    void FindObjects(std::string_view name, std::vector<SceneObject*>& out) const;

    SceneListenerId AddLoadedListener(SceneCallback listener);
    SceneListenerId AddUnloadedListener(SceneCallback listener);
    void RemoveListener(SceneListenerId id);

    // Engine side: builds the loads that are due; completes unloads whose objects are gone (true
    // when one did, as its listeners may have queued more destruction); destroys everything.
    void CompleteDueLoads();
    // How many scene loads have been built so far (a frame that built one carries its cost).
    uint64_t LoadsCompleted() const { return loadsCompleted_; }
    bool FinishUnloads();
    void DestroyAll();

private:
    struct PendingLoad {
        uint64_t id;
        std::string name;
        uint64_t readyFrame;
        SceneCallback onLoaded;
    };
    struct Listener {
        SceneListenerId id;
        bool onLoad;
        SceneCallback callback;
    };

    template <class F>
    bool VisitSearchOrder(F&& visit) const;
    // Where a walk in search order meets the object (see FindObject); false when it never does.
    bool SearchPlace(const SceneObject& object, std::vector<int>& place) const;
    void Notify(bool onLoad, Scene& scene);

    Engine& engine_;
    int asyncLoadFrames_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    // How many of the loaded scenes (the keep-alive one aside) are unloading.
    std::size_t scenesUnloading_ = 0;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> pending_;
    uint64_t nextLoadId_ = 1;
    uint64_t loadsCompleted_ = 0;
    std::vector<Listener> listeners_;
    SceneListenerId nextListenerId_ = 1;
    // FindObject's working room, kept between searches.
    mutable std::vector<int> place_;
    mutable std::vector<int> firstPlace_;
};

template <class F>
bool SceneManager::VisitSearchOrder(F&& visit) const {
    for (size_t i = 1; i <= scenes_.size(); ++i) {
        const Scene& scene = *scenes_[i % scenes_.size()];
        if (scene.IsUnloading()) continue;
        for (int r = 0; r < scene.RootCount(); ++r) {
            if (visit(scene.Root(r))) return true;
        }
    }
    return false;
}

template <class T>
T* SceneManager::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    VisitSearchOrder([&](SceneObject& root) {
        found = root.GetComponentInChildren<T>(includeInactive);
        return found != nullptr;
    });
    return found;
}

template <class T>
void SceneManager::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    VisitSearchOrder([&](SceneObject& root) {
        root.GetComponentsInChildren<T>(out, includeInactive);
        return false;
    });
}

}  // namespace engine
