#pragma once

#include <functional>

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace core {

// Registers the scenes of the core flow:
//   "FirstLoadTemplate"  the app's first scene (the app loads it); it holds the managers with parts
//                        of their own (scene loader and loading screen, UI manager and wait overlay,
//                        popup manager with the popup layer, device preferences, localisation) and
//                        its controller, which asks for "FirstLoad";
//   "FirstLoad"          its controller asks for "Game";
//   "Game"               the GameScene controller, then whatever SetGameSceneContent adds; loaded
//                        anew for every attempt;
//   "Title", "Lobby"     the title branch of the loader (LobbyScene, SceneLobby).
// The first scene also registers the popup templates the build has not registered itself.
void RegisterCoreScenes(engine::SceneManager& scenes);

// Adds the rest of the "Game" scene's objects after its controller (track, runner, level, HUD).
void SetGameSceneContent(std::function<void(engine::Scene&)> content);

inline constexpr const char* FIRST_SCENE = "FirstLoadTemplate";

}  // namespace core
