#include "engine/physics/steady_world.h"

#include <algorithm>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/bullet_glue.h"

namespace engine {

SteadyDynamicsWorld::SteadyDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // Contacts reach the solver sorted by the pair of bodies they join rather than in the order the
    // pair cache happens to hold them, which depends on every pair made and dropped anywhere in the
    // level: a heap of blocks then settles the same way whatever else in the level is awake,
    // asleep or gone.
    getDispatchInfo().m_deterministicOverlappingPairs = true;
}

void SteadyDynamicsWorld::performDiscreteCollisionDetection() {
    getDispatchInfo().m_deterministicOverlappingPairs = false;
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    getDispatchInfo().m_deterministicOverlappingPairs = true;
}

void SteadyDynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // The broadphase's tree and the order it finds new pairs in follow the order of the updates:
    // keep the world's.
    awake_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && bullet::HasSolids(*body)) awake_.push_back(body);
    }
    std::sort(awake_.begin(), awake_.end(), [](const btRigidBody* a, const btRigidBody* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btRigidBody* body : awake_) updateSingleAabb(body);
}

void SteadyDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void SteadyDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace engine
