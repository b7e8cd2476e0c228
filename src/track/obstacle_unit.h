#pragma once

#include <glm/vec3.hpp>

#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/world/physics_body.h"
#include "track/track_triggers.h"

namespace track {

// One block of a wall. It stands frozen until the runner touches it; the first touch raises
// ON_PLAYER_HIT, frees the body and kicks it away from the runner with a spin, and the block tumbles
// under gravity. Back in the pool it is frozen and upright again.
//
// Knocked blocks stop costing the physics step where nobody can see them stop. One at rest far
// behind the runner may fall asleep at once, together with the heap it lies in once every block of
// it is slow (Bullet would wait two more seconds); one fallen off the track is put to sleep only
// when it is so deep that nothing there is drawn (Bullet would let it fall for the rest of the
// level), or sooner, hidden, once it is deep below the runner, behind it and steeply enough below
// that no camera near the runner can see it again (see FallenOutOfSight). A block landing on a
// sleeping one still wakes it. Besides, a knocked block pauses wherever no camera can see it (behind
// the camera's plane or past the fog), velocities kept, and goes on the step a camera could see it:
// the chase camera passes the wreck of a boost, the goal orbit turns back to it.
class ObstacleUnit : public engine::Component {
public:
    // Above this a block spins so fast it reads as a blur and tunnels through the floor it lands on.
    static constexpr float MAX_ANGULAR_SPEED = 7.0f;
    // Behind the chase camera (which rides about 10 m behind the runner) with room to spare.
    static constexpr float LEFT_BEHIND_DISTANCE = 15.0f;
    // At rest: slower than this, and moved less than REST_DRIFT since the last look.
    static constexpr float REST_SPEED = 0.3f;
    static constexpr float REST_SPIN = 0.5f;
    static constexpr float REST_DRIFT = 0.05f;
    // Below the runner by more than the fog's far end (150 m) plus the camera's height over the
    // track: nothing there is drawn.
    static constexpr float OUT_OF_SIGHT_DEPTH = 200.0f;
    static constexpr float REST_CHECK_SECONDS = 0.25f;
    // A block fallen behind the runner is out of sight for good once it is this deep below the runner
    // and below the steepest view down of any camera near the runner: the chase and the goal orbit
    // look down at most about 60 degrees, from at most CAMERA_REACH away. Left falling it would only
    // sink further out of view: a turn brings the camera round no sooner than the block has fallen
    // out of the fog.
    static constexpr float FALLEN_DEPTH = 60.0f;
    static constexpr float FALLEN_STEEPNESS = 2.0f;  // depth per metre of distance across
    static constexpr float CAMERA_REACH = 20.0f;

    // Whether a block this far from the runner (`away`), moving so, is behind and below every view.
    static bool FallenOutOfSight(glm::vec3 away, glm::vec3 forward, glm::vec3 velocity);

    void OnCreated() override;
    void OnDeactivated() override;
    void OnTriggerEnter(engine::Component& other) override;

    bool IsSolved() const { return state_.trigger.IsSolved(); }

private:
    engine::Sequence SleepOnceOutOfSight(engine::Handle<engine::SceneObject> runner);

    engine::Handle<engine::PhysicsBody> rigidBody_;
    engine::SequenceHandle outOfSight_;
    ObstacleUnitState state_;
};

}  // namespace track
