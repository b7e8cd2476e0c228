/*
 * Groups touching movable bodies into islands: the first pass numbers them and unites overlapping
 * pairs, the second replaces each number with its island's root.
 */
#include "engine/physics/steady_islands.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

void SteadyIslandManager::MarkStatic(btCollisionObject& object) {
    object.setIslandTag(-1);
    object.setCompanionId(-2);
    object.setHitFraction(btScalar(1.0));
}

void SteadyIslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    int index = 0;
    for (btCollisionObject* object : movable_) {
        // The tag doubles as the union-find element index, so numbers must run from 0 without
        // gaps.
        object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(btScalar(1.0));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void SteadyIslandManager::storeIslandActivationState(btCollisionWorld*) {
    int index = 0;
    for (btCollisionObject* object : movable_) {
        // Needs movable_ in the same order as when numbered; if bodies 0 and 2 were united, both
        // get one tag.
        object->setIslandTag(getUnionFind().find(index));
        // Islands are built from the union-find's elements; each keeps its object's place in the world.
        getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
        object->setCompanionId(-1);
        ++index;
    }
}

}  // namespace engine
