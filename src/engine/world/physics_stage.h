#pragma once

#include <vector>

#include "engine/loop/frame_stage.h"
#include "engine/physics/physics_types.h"

namespace engine {

class WorldContext;

// The physics world in the frame: each physics step pushes the moved volumes and bodies, steps the
// world, writes the simulated bodies' poses back to their transforms, then delivers the step's
// trigger enter / stay / exit to every component of both objects.
class PhysicsStage : public FrameStage {
public:
    explicit PhysicsStage(Engine& engine);
    ~PhysicsStage() override;

    void OnPhysicsWorldStep(Engine& engine, float fixedDeltaTime) override;
    void OnTriggerDispatch(Engine& engine) override;

    WorldContext& Context() const { return context_; }

private:
    WorldContext& context_;
    // Copied out of the world before delivery: handlers may add or remove volumes.
    std::vector<TriggerEvent> events_;
    std::vector<Viewpoint> viewpoints_;  // the cameras' sights, kept for its storage
};

}  // namespace engine
