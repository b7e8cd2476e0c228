#include "app/game_content.h"

#include "engine/loop/engine.h"
#include "engine/scene/scene_manager.h"

namespace app {

void RegisterGameContent(engine::Engine& engine) {
    engine::SceneManager& scenes = engine.Scenes();
    // The showcase is drawn by the stand-in view until the world stages land; an empty scene keeps
    // the name loadable meanwhile.
    scenes.Register(DEMO_SCENE, [](engine::Scene&) {});
}

std::string FirstSceneToLoad(engine::Engine& engine, const std::string& requested) {
    if (!requested.empty()) return requested;
    return engine.Scenes().IsRegistered(FIRST_SCENE) ? FIRST_SCENE : std::string();
}

bool HasWorldRendering() {
    return false;
}

}  // namespace app
