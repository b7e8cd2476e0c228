#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

// A loaded scene: a named set of root objects. Built by its registered builder, destroyed with
// all its objects when unloaded. The keep-alive scene is hidden and never unloaded.
class Scene {
public:
    Scene(Engine& engine, std::string name, bool hidden);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsHidden() const { return hidden_; }
    bool IsUnloading() const { return unloading_; }
    Engine& GetEngine() const { return engine_; }

    // A new root object at the end of the root order.
    SceneObject& CreateObject(std::string name);
    int RootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject& Root(int index) const { return *roots_[static_cast<size_t>(index)]; }

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Lifecycle;

    Engine& engine_;
    std::string name_;
    bool hidden_;
    bool unloading_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
