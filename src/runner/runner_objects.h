#pragma once

namespace engine {
class Scene;
class SceneObject;
class TemplateRegistry;
}  // namespace engine

namespace runner {

// The eighteen characters ("Character0" .. "Character17").
void RegisterRunnerTemplates(engine::TemplateRegistry& registry);

// The game scene's runner (with its beam, trail, boost flames and light), the main camera with its
// controller, and the sun.
void AddRunnerObjects(engine::Scene& scene);

// Name of the runner's object in the game scene.
inline constexpr const char* PLAYER_OBJECT_NAME = "Player";
inline constexpr const char* MAIN_CAMERA_NAME = "Main Camera";

}  // namespace runner
