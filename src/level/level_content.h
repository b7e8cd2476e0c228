#pragma once

namespace engine {
class Scene;
class SceneObject;
class TemplateRegistry;
}  // namespace engine

namespace level {

// The level's pool templates ("PopText", "JewelEffect", "MoneyGetEffect", "PositiveEffect",
// "Explosion", "PopWaveExplosion", "PopLineExplosion") and the result popup "PopupGameOver".
void RegisterLevelTemplates(engine::TemplateRegistry& templates);

// The game scene's level director and the in-game canvas with the HUD, the background and the
// swipe area under the HUD's buttons.
void AddLevelObjects(engine::Scene& scene);

// The result popup's look and wiring on a template root (also used by tools that show it).
void BuildResultPopup(engine::SceneObject& root);

inline constexpr const char* GAME_CANVAS_NAME = "GameCanvas";
inline constexpr const char* WORLD_OBJECT_NAME = "World";

}  // namespace level
