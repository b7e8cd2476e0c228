/*
 * Fills the engine's template and scene registries and picks the scene to load first.
 * RegisterGameContent has to run before FirstSceneToLoad, which asks the scene registry whether
 * FIRST_SCENE is there and falls back to the demo when it is not.
 */
#include "app/game_content.h"

#include "app/demo_scene.h"
#include "core/scene/core_scenes.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "level/level_content.h"
#include "runner/runner_objects.h"
#include "runner/shop/shop_layout.h"
#include "tools/autoplay/autoplay_driver.h"
#include "tools/service_panel/service_panel.h"
#include "track/track_templates.h"

namespace app {

void RegisterGameContent(engine::Engine& engine) {
    track::RegisterTrackTemplates(engine.Templates());
    runner::RegisterRunnerTemplates(engine.Templates());
    level::RegisterLevelTemplates(engine.Templates());
    runner::shop::RegisterSkinShopTemplate(engine.Templates());
    core::SetGameSceneContent([](engine::Scene& scene) {
        track::AddTrackObjects(scene);
        runner::AddRunnerObjects(scene);
        level::AddLevelObjects(scene);
    });
    core::RegisterCoreScenes(engine.Scenes());
    engine.Scenes().Register(DEMO_SCENE, BuildDemoScene);
    engine.Scenes().Register(tools::SERVICES_SCENE, tools::BuildServicePanelScene);
    tools::autoplay::InstallAutoplay();
}

std::string FirstSceneToLoad(engine::Engine& engine, const std::string& requested) {
    // A requested name is returned without a look at the registry, so a misspelt one is passed on
    // to the code that loads the scene.
    if (!requested.empty()) return requested;
    return engine.Scenes().IsRegistered(FIRST_SCENE) ? FIRST_SCENE : DEMO_SCENE;
}

}  // namespace app
