/*
 * Owns the scenes and takes them through loading and unloading. Load only queues a request;
 * CompleteDueLoads builds the scene once its frame has come and notifies listeners. Unload marks a
 * scene and asks for its roots to be destroyed, and FinishUnloads drops it when no roots are left,
 * so it has to be called again after destruction has run. Slot 0 of scenes_ is the keep-alive
 * scene, which is why loops over loaded scenes start at 1. Name searches order objects by their
 * place in the hierarchy.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/name_index.h"

namespace engine {
SceneManager::SceneManager(Engine& engine, int asyncLoadFrames)
    : engine_(engine), asyncLoadFrames_(std::max(asyncLoadFrames, 1)) {
    scenes_.push_back(std::make_unique<Scene>(engine_, "KeepAlive", true));
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
    assert(builder && "a scene needs a builder");
    // Registering a name again replaces its builder.
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

SceneLoadHandle SceneManager::Load(std::string_view name, LoadMode mode, SceneCallback onLoaded) {
    if (!IsRegistered(name)) {
        engine_.LogError("scene", "unknown scene \"" + std::string(name) + "\"");
        return {};
    }
    // Even an immediate load waits a frame: asked for at frame 100 it is ready at 101, and an
    // asynchronous one with asyncLoadFrames_ 3 at 103.
    const uint64_t frames = mode == LoadMode::Immediate ? 1 : static_cast<uint64_t>(asyncLoadFrames_);
    const uint64_t id = nextLoadId_++;
    pending_.push_back(
        PendingLoad{id, std::string(name), engine_.FrameCount() + frames, std::move(onLoaded)});
    return {id};
}

// Done means no longer queued: the entry leaves pending_ before its scene is built, so this
// already holds during the build and its hooks.
bool SceneManager::IsDone(SceneLoadHandle handle) const {
    return std::none_of(pending_.begin(), pending_.end(),
                        [&](const PendingLoad& load) { return load.id == handle.id; });
}

void SceneManager::CompleteDueLoads() {
    const uint64_t frame = engine_.FrameCount();
    // Loads requested by the hooks of a scene built here wait for their own frame.
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].readyFrame > frame) {
            ++i;
            continue;
        }
        // Moved out and erased first, because the builder and hooks may call Load and grow
        // pending_. The index stays, as the next entry slides into it.
        PendingLoad load = std::move(pending_[i]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        auto builder = builders_.find(load.name);
        scenes_.push_back(std::make_unique<Scene>(engine_, load.name, false));
        Scene& scene = *scenes_.back();
        {
            // The scope ends before Notify, so with no outer scope open the creation and
            // activation hooks have run when listeners see the scene.
            ConstructionScope scope(engine_);
            try {
                builder->second(scene);
            } catch (const std::exception& exception) {
                // The scene stays loaded with whatever was built before the exception, and
                // listeners are still told.
                engine_.LogError("scene", "building \"" + load.name + "\" failed: " + exception.what());
            }
        }
        ++loadsCompleted_;
        Notify(true, scene);
        if (load.onLoaded) engine_.Guard("scene loaded callback", nullptr, [&] { load.onLoaded(scene); });
    }
}

bool SceneManager::Unload(std::string_view name) {
    Scene* scene = Find(name);
    if (scene == nullptr) return false;
    Unload(*scene);
    return true;
}

void SceneManager::Unload(Scene& scene) {
    if (scene.IsHidden() || scene.IsUnloading()) return;
    scene.unloading_ = true;
    if (&scene != scenes_.front().get()) ++scenesUnloading_;
    for (int r = 0; r < scene.RootCount(); ++r) scene.Root(r).Destroy();
}

bool SceneManager::FinishUnloads() {
    // Asked after every frame phase's destruction; nearly always no scene is going.
    if (scenesUnloading_ == 0) return false;
    bool finished = false;
    for (size_t i = 1; i < scenes_.size();) {
        Scene& scene = *scenes_[i];
        if (!scene.IsUnloading()) {
            ++i;
            continue;
        }
        if (scene.RootCount() > 0) {
            // Roots made by destruction hooks after the unload was asked go the same way.
            for (int r = 0; r < scene.RootCount(); ++r) scene.Root(r).Destroy();
            return true;
        }
        // Listeners get the scene while it still exists, already without roots; the erase below
        // frees it.
        Notify(false, scene);
        if (active_ == &scene) active_ = nullptr;
        scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
        --scenesUnloading_;
        finished = true;
    }
    return finished;
}

void SceneManager::DestroyAll() {
    // Queued loads are dropped without their callbacks.
    pending_.clear();
    Lifecycle& lifecycle = engine_.GetLifecycle();
    // Back to front: the keep-alive scene, holding the managers, goes last.
    for (size_t i = scenes_.size(); i-- > 0;) {
        Scene& scene = *scenes_[i];
        if (i > 0 && !scene.unloading_) ++scenesUnloading_;
        scene.unloading_ = true;
        while (scene.RootCount() > 0) lifecycle.DestroyNow(scene.Root(scene.RootCount() - 1));
    }
    // Slot 0 must remain, as the loops that start at 1 rely on it; it is empty now and its flag is
    // cleared for further use.
    scenes_.resize(1);
    scenesUnloading_ = 0;
    scenes_.front()->unloading_ = false;
    active_ = nullptr;
    listeners_.clear();
}

Scene* SceneManager::Find(std::string_view name) const {
    // The keep-alive scene is never found by name, and of two loaded scenes with one name the
    // earlier wins.
    for (size_t i = 1; i < scenes_.size(); ++i) {
        if (!scenes_[i]->IsUnloading() && scenes_[i]->Name() == name) return scenes_[i].get();
    }
    return nullptr;
}

Scene& SceneManager::ActiveScene() const {
    // Falls back from the chosen scene to the first loaded one, then to the keep-alive scene, so
    // there is always a result.
    if (active_ != nullptr && !active_->IsUnloading()) return *active_;
    for (size_t i = 1; i < scenes_.size(); ++i) {
        if (!scenes_[i]->IsUnloading()) return *scenes_[i];
    }
    return KeepAlive();
}

void SceneManager::KeepAcrossLoads(SceneObject& object) {
    Transform& transform = object.GetTransform();
    // Detached first, so the object is a root when Reparent hands it to the keep-alive scene.
    if (transform.Parent() != nullptr) transform.SetParent(nullptr, true);
    if (object.scene_ == &KeepAlive()) return;
    object.Reparent(nullptr, &KeepAlive());
}

// Fills place with the scene's turn and then the sibling index on each level down. The third child
// of the second root in scenes_[1] pushes 2, 1, 1 and ends as {1, 1, 2}; its parent has {1, 1},
// which compares lower as a prefix. On false, place may be half filled.
bool SceneManager::SearchPlace(const SceneObject& object, std::vector<int>& place) const {
    place.clear();
    const SceneObject* node = &object;
    for (;; node = node->Parent()) {
        // The walk goes down only through objects active in the hierarchy.
        if (!node->ActiveInHierarchy()) return false;
        place.push_back(node->GetTransform().GetSiblingIndex());
        if (node->Parent() == nullptr) break;
    }
    const Scene* scene = node->GetScene();
    if (scene == nullptr || scene->IsUnloading()) return false;
    const auto found = std::find_if(scenes_.begin(), scenes_.end(),
                                    [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (found == scenes_.end()) return false;
    // The loaded scenes in load order, then the keep-alive one (see VisitSearchOrder).
    const std::ptrdiff_t index = found - scenes_.begin();
    // With three scenes the keep-alive one gets 3, after 1 and 2.
    place.push_back(static_cast<int>(index == 0 ? static_cast<std::ptrdiff_t>(scenes_.size()) : index));
    std::reverse(place.begin(), place.end());
    return true;
}

SceneObject* SceneManager::FindObject(std::string_view name) const {
    // The objects of that name the walk of the scenes would reach, and of those the one it would
    // meet first: each object's place in the walk is its scene's turn, then its sibling index on
    // every level down, and a parent comes before its children.
    SceneObject* first = nullptr;
    for (SceneObject* object : engine_.Names().Named(name)) {
        if (!SearchPlace(*object, place_)) continue;
        // firstPlace_ holds the best place so far and counts only once first is set; swapping
        // reuses both buffers.
        if (first == nullptr || place_ < firstPlace_) {
            first = object;
            firstPlace_.swap(place_);
        }
    }
    return first;
}

void SceneManager::FindObjects(std::string_view name, std::vector<SceneObject*>& out) const {
    out.clear();
    std::vector<std::pair<std::vector<int>, SceneObject*>> reached;
    for (SceneObject* object : engine_.Names().Named(name)) {
        if (SearchPlace(*object, place_)) reached.emplace_back(place_, object);
    }
    // Two objects never share a place, so the order is the walk's.
    std::sort(reached.begin(), reached.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, object] : reached) out.push_back(object);
}

SceneListenerId SceneManager::AddLoadedListener(SceneCallback listener) {
    // Both kinds of listener draw from one id counter, so RemoveListener needs only the id.
    listeners_.push_back(Listener{nextListenerId_, true, std::move(listener)});
    return nextListenerId_++;
}

SceneListenerId SceneManager::AddUnloadedListener(SceneCallback listener) {
    listeners_.push_back(Listener{nextListenerId_, false, std::move(listener)});
    return nextListenerId_++;
}

void SceneManager::RemoveListener(SceneListenerId id) {
    std::erase_if(listeners_, [&](const Listener& listener) { return listener.id == id; });
}

void SceneManager::Notify(bool onLoad, Scene& scene) {
    // A copy: listeners may add or remove listeners.
    const std::vector<Listener> listeners = listeners_;
    // A listener removed during this loop is still called, and one added is not.
    for (const Listener& listener : listeners) {
        if (listener.onLoad != onLoad) continue;
        engine_.Guard(onLoad ? "scene loaded listener" : "scene unloaded listener", nullptr,
                      [&] { listener.callback(scene); });
    }
}

}  // namespace engine
