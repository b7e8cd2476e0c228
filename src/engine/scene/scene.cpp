/*
 * Sets up a scene and adds root objects to it, handing each to the Lifecycle, which decides when
 * its hooks run.
 */
#include "engine/scene/scene.h"

#include "engine/engine.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene_object.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, bool hidden)
    : engine_(engine), name_(std::move(name)), hidden_(hidden) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<SceneObject>(engine_, std::move(name));
    SceneObject& result = *object;
    result.scene_ = this;
    roots_.push_back(std::move(object));
    // Comes after the scene and root entry are set, since hooks can run inside this call.
    engine_.GetLifecycle().OnObjectCreated(result);
    return result;
}

}  // namespace engine
