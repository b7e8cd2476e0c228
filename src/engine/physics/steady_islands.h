#pragma once

#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

class btCollisionObject;

namespace engine {

// Bullet's island manager, with the two per-step passes that number the bodies and store their
// islands walking only the bodies that can move instead of every object of the level. A level
// holds a few hundred static wall blocks and trigger volumes and a few dozen bodies that move;
// Bullet gives each static object the same marks every step, so they are given once, as it joins.
class SteadyIslandManager : public btSimulationIslandManager {
public:
    // The marks Bullet's passes leave on an object that never joins an island.
    static void MarkStatic(btCollisionObject& object);

    // The bodies that take part in islands, in the order of the world's object array, which is the
    // order Bullet numbers them in. The world hands them over whenever its objects change.
    std::vector<btCollisionObject*>& Movable() { return movable_; }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    std::vector<btCollisionObject*> movable_;
};

}  // namespace engine
