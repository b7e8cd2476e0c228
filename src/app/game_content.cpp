#include "app/game_content.h"

#include "core/scene/core_scenes.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_object.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_demo_scene.h"
#include "level/world.h"
#include "runner/runner_objects.h"
#include "track/track_templates.h"

namespace app {
namespace {

// Stands in for the level subsystem's own objects until it provides them: the level director and
// an in-game canvas holding the swipe area, enough for a level to be built and played.
void AddLevelStandIns(engine::Scene& scene) {
    scene.CreateObject("World").AddComponent<level::World>();
    engine::Canvas& canvas = engine::CreateCanvas(scene, "GameCanvas");
    runner::CreateSwipeArea(canvas.Object());
}

}  // namespace

void RegisterGameContent(engine::Engine& engine) {
    track::RegisterTrackTemplates(engine.Templates());
    runner::RegisterRunnerTemplates(engine.Templates());
    core::SetGameSceneContent([](engine::Scene& scene) {
        track::AddTrackObjects(scene);
        runner::AddRunnerObjects(scene);
        AddLevelStandIns(scene);
    });
    core::RegisterCoreScenes(engine.Scenes());
    engine.Scenes().Register(DEMO_SCENE, engine::BuildWorldDemoScene);
}

std::string FirstSceneToLoad(engine::Engine& engine, const std::string& requested) {
    if (!requested.empty()) return requested;
    return engine.Scenes().IsRegistered(FIRST_SCENE) ? FIRST_SCENE : DEMO_SCENE;
}

}  // namespace app
