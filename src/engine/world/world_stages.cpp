/*
 * Acquires the world context, then creates the physics stage and the render stage; destruction
 * runs the other way, so the context is released only after both stages are gone.
 */
#include "engine/world/world_stages.h"

namespace engine {

WorldStages::WorldStages(Engine& engine, Renderer* renderer)
    : context_(WorldContext::Acquire(engine)),
      physics_(std::make_unique<PhysicsStage>(engine)),
      render_(std::make_unique<WorldRenderStage>(engine, renderer)) {}

WorldStages::~WorldStages() {
    render_.reset();
    physics_.reset();
    context_.Release();
}

std::unique_ptr<WorldStages> InstallWorldStages(Engine& engine, Renderer* renderer) {
    return std::make_unique<WorldStages>(engine, renderer);
}

}  // namespace engine
