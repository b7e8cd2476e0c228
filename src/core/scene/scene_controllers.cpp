/*
 * Drives the start-up chain: when one of these controllers first becomes active, it asks the scene
 * loader for the next scene and returns without waiting for the change. The chain ends at the game
 * scene, whose controller requests a banner and raises the play count instead of loading anything.
 */
#include "core/scene/scene_controllers.h"

#include <functional>
#include <string>

#include "core/config/global_setting.h"
#include "core/game/game_manager.h"
#include "core/log.h"
#include "core/platform/core_services.h"
#include "core/scene/scene_control_manager.h"

namespace core {

namespace {

void CallIfSet(const std::function<void()>& call) {
    if (call) call();
}

// What both start-up controllers do first: the frame rate, the configuration, and this controller
// in front as the given type.
void StartUpScene(SceneClass& controller, SceneType type) {
    controller.GetEngine().SetTargetFrameRate(GlobalSetting::FPS);
    GlobalSetting::LoadConfigData();
    SceneControlManager& scenes = *SceneControlManager::Instance();
    // Both fields are set before the caller's LoadScene, which copies them as the scene to leave.
    // With FirstLoad as the type, the loader skips closing popups and fading in.
    scenes.CurrentScene = engine::Handle<SceneClass>(controller);
    scenes.CurrentSceneType = type;
}

}  // namespace

void SceneFirstLoadTemplate::OnFirstActive() {
    StartUpScene(*this, SceneType::FirstLoadTemplate);
    SceneControlManager::Instance()->LoadScene(SceneType::FirstLoad, SceneChangeEffect::None,
                                               glm::vec4(0.0f));
}

void SceneFirstLoad::OnFirstActive() {
    StartUpScene(*this, SceneType::FirstLoad);
    SceneControlManager::Instance()->LoadScene(SceneType::Game, SceneChangeEffect::None, glm::vec4(0.0f));
}

void GameScene::OnFirstActive() {
    const core::AdNetworkCalls& ads = core::Services().adNetwork;
    // Either hook may be unset and is then skipped; initialising comes before showing.
    CallIfSet(ads.InitBanner);
    CallIfSet(ads.ShowBanner);
    GameManager& game = *GameManager::Instance();
    game.SetGamePlayCount(game.GetGamePlayCount() + 1);
    // The count drives the every-third-game interstitial; the line lets a trace show it moving.
    core::Log(core::LogLevel::Info, "GameScene",
              "game play count " + std::to_string(game.GetGamePlayCount()));
}

void FirstLoadScene::OnFirstActive() {
    SceneControlManager::Instance()->LoadScene(SceneType::Title, SceneChangeEffect::None, glm::vec4(0.0f));
}

// Runs in the scene registered as "Title", despite the class name.
void LobbyScene::OnFirstActive() {
    SceneControlManager::Instance()->LoadScene(SceneType::Game, SceneChangeEffect::None, glm::vec4(0.0f));
}

}  // namespace core
