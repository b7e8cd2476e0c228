#pragma once

#include <memory>
#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/steady_islands.h"

namespace engine {

// Bullet's discrete world with the contact pairs handed to the solver in the order of the pair of
// bodies they join, and the per-step passes that only concern bodies that can move walking those
// bodies instead of every object of the level.
class SteadyDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    SteadyDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                        btConstraintSolver* solver, btCollisionConfiguration* configuration);
    ~SteadyDynamicsWorld() override;

    // Only rigid bodies that are not static are ever awake here (statics and frozen blocks are put
    // to sleep when they join and never woken), so these walk those, in the world's order. Bodies
    // without a box of their own are left out of the bounds update: they pair with nothing.
    void updateAabbs() override;
    // Bullet's flag also sorts every pair of the broadphase before the narrow phase, which costs a
    // sort a step and changes nothing: each pair's contacts are found on their own. It is lifted
    // for that pass and in force for the islands and the solver, where the order counts.
    void performDiscreteCollisionDetection() override;
    void saveKinematicState(btScalar timeStep) override;
    // Bullet predicts the motion of sleeping bodies too; they have no velocity (Bullet zeroes it as
    // they fall asleep), and what it writes, the interpolation transform, is read again only once
    // the body is awake and predicted anew.
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Bullet predicts every awake body's motion here only to find whether it moves fast enough
    // for a predictive contact; no body here asks for one (none has a continuous-collision
    // threshold), so the pass is left out unless one does.
    void createPredictiveContacts(btScalar timeStep) override;

    // Every change to the world's objects lets the island passes learn its bodies anew.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void calculateSimulationIslands() override;

private:
    std::vector<btRigidBody*> awake_;  // kept between steps for its storage
    std::unique_ptr<SteadyIslandManager> islands_;
    bool objectsChanged_ = true;
};

}  // namespace engine
