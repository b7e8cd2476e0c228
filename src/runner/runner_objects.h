#pragma once

namespace engine {
class Scene;
class SceneObject;
class TemplateRegistry;
}  // namespace engine

namespace runner {

class SwipeArea;

// The eighteen characters ("Character0" .. "Character17").
void RegisterRunnerTemplates(engine::TemplateRegistry& registry);

// The game scene's runner (with its beam, trail, boost flames and light), the main camera with its
// controller, and the sun.
void AddRunnerObjects(engine::Scene& scene);

// The swipe area as a UI object named "SwipeArea" stretched over `parent` (a canvas or a panel in
// it). Make it before the HUD's buttons so that they stay above it and keep their own touches.
SwipeArea& CreateSwipeArea(engine::SceneObject& parent);

// Name of the runner's object in the game scene.
inline constexpr const char* PLAYER_OBJECT_NAME = "Player";
inline constexpr const char* MAIN_CAMERA_NAME = "Main Camera";

}  // namespace runner
