#pragma once

#include <memory>

#include "engine/world/physics_stage.h"
#include "engine/world/render_stage.h"
#include "engine/world/world_context.h"

namespace engine {

class Engine;
class Renderer;

// The world's two frame stages, installed together: physics (steps and triggers) and rendering.
// Destroying it removes both from the engine.
class WorldStages {
public:
    WorldStages(Engine& engine, Renderer* renderer);
    ~WorldStages();
    WorldStages(const WorldStages&) = delete;
    WorldStages& operator=(const WorldStages&) = delete;

    PhysicsStage& Physics() { return *physics_; }
    WorldRenderStage& Render() { return *render_; }
    WorldContext& Context() { return context_; }
    WorldLighting& Lighting() { return context_.Lighting(); }

private:
    WorldContext& context_;
    std::unique_ptr<PhysicsStage> physics_;
    std::unique_ptr<WorldRenderStage> render_;
};

// Adds the physics and render stages to `engine` (after any stages already there); the caller
// keeps the result alive as long as the engine runs frames.
std::unique_ptr<WorldStages> InstallWorldStages(Engine& engine, Renderer* renderer);

}  // namespace engine
