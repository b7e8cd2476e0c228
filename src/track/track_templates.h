#pragma once

namespace engine {
class Scene;
class TemplateRegistry;
}  // namespace engine

namespace track {

// The track's pool templates: "Ground" (a 5-unit tile with its trigger and a hidden goal line),
// "Obstacle" (a wall holder with its Pass volume), "ObstacleUnit" (one block on the beam layer),
// "Money" (a jewel) and "Booster". Also teaches the trace how to show BUILD_STAGE's Stage and
// GENERATE_GROUNDS' sections.
void RegisterTrackTemplates(engine::TemplateRegistry& templates);

// The game scene's StageBuilder and GroundGenerator objects.
void AddTrackObjects(engine::Scene& scene);

}  // namespace track
