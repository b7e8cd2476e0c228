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
    // Bullet made its own island manager with placement new in its aligned heap; ours takes its place.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    islands_ = std::make_unique<SteadyIslandManager>();
    m_islandManager = islands_.get();
    m_ownsIslandManager = false;
}

SteadyDynamicsWorld::~SteadyDynamicsWorld() = default;

void SteadyDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void SteadyDynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void SteadyDynamicsWorld::addRigidBody(btRigidBody* body) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void SteadyDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void SteadyDynamicsWorld::removeRigidBody(btRigidBody* body) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void SteadyDynamicsWorld::calculateSimulationIslands() {
    if (objectsChanged_) {
        // An object's flags change only while it is out of the world, so between changes the same
        // bodies take part in islands, in the same order.
        objectsChanged_ = false;
        std::vector<btCollisionObject*>& movable = islands_->Movable();
        movable.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (object->isStaticOrKinematicObject()) {
                SteadyIslandManager::MarkStatic(*object);
            } else {
                movable.push_back(object);
            }
        }
    }
    btDiscreteDynamicsWorld::calculateSimulationIslands();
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

void SteadyDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0.0) ||
            m_predictiveManifolds.size() > 0) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    }
    // What the pass does besides, for every body.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1.0));
}

void SteadyDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace engine
