#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/world/physics_body.h"
#include "track/track_triggers.h"

namespace track {

// One block of a wall. It stands frozen until the runner touches it; the first touch raises
// ON_PLAYER_HIT, frees the body and kicks it away from the runner with a spin, and the block tumbles
// under gravity. Back in the pool it is frozen and upright again.
class ObstacleUnit : public engine::Component {
public:
    // Above this a block spins so fast it reads as a blur and tunnels through the floor it lands on.
    static constexpr float MAX_ANGULAR_SPEED = 7.0f;

    void OnCreated() override;
    void OnDeactivated() override;
    void OnTriggerEnter(engine::Component& other) override;

    bool IsSolved() const { return state_.trigger.IsSolved(); }

private:
    engine::Handle<engine::PhysicsBody> rigidBody_;
    ObstacleUnitState state_;
};

}  // namespace track
