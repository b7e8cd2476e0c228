#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::bullet {

// Small conversions and box helpers shared by the physics world's sources. Only physics sources
// include Bullet.

inline btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// Boxes thinner than this are kept at this half extent so Bullet never sees a degenerate box.
constexpr float MIN_HALF_EXTENT = 1e-4f;

// Penetration below this counts as touching, not overlapping: boxes laid edge to edge (tiles, the
// blocks of a wall and the gaps between them) must not report each other.
constexpr float TOUCH_TOLERANCE = 1e-4f;

// Half extents of a box of the given size under the given object scale.
btVector3 HalfExtents(glm::vec3 size, glm::vec3 scale);

// Gives an existing box new half extents in place, with a collision margin that stays inside it.
void ResizeBox(btBoxShape& box, const btVector3& halfExtents);

// Exact test of two oriented boxes (separating axes), through Bullet's box-box narrow phase.
bool BoxesOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb);

// Exact entry of the segment from -> to into an oriented box: fraction along the segment and the
// world normal of the face entered. False when it misses or starts inside.
bool RayEntersBox(const btTransform& box, const btVector3& halfExtents, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal);

// As RayEntersBox, true only when the segment enters well clear of the face's edges (by `margin`)
// and at least `margin` after it starts: where any ray test of the same box finds the same face.
bool RayClearlyEntersBox(const btTransform& box, const btVector3& halfExtents, const btVector3& from,
                         const btVector3& to, btScalar margin, btScalar& fraction, btVector3& normal);

// Where the segment from -> to first touches an oriented box grown by `slack` on every side, as a
// fraction along it (0 when it starts inside); false when it passes by.
bool SegmentMeetsBox(const btTransform& box, const btVector3& halfExtents, btScalar slack,
                     const btVector3& from, const btVector3& to, btScalar& fraction);

// Whether a body's shape holds any box. One that does not (the runner, which carries only
// triggers, each an object of its own) never pairs with anything, so its bounds need no upkeep.
inline bool HasSolids(const btCollisionObject& body) {
    const btCollisionShape* shape = body.getCollisionShape();
    return !shape->isCompound() || static_cast<const btCompoundShape*>(shape)->getNumChildShapes() > 0;
}

// The world placement of a box whose object has the given world transform.
btTransform BoxWorldTransform(glm::vec3 position, glm::quat rotation, glm::vec3 scale, glm::vec3 center);

// Input checks: the world ignores transforms and impulses with NaN or infinite parts, and rotations
// that are no rotation at all (a zero quaternion), because Bullet's trees do not survive them.
bool Usable(glm::vec3 v);
bool Usable(glm::quat q);

bool NearlyEqual(glm::vec3 a, glm::vec3 b);
bool NearlyEqual(glm::quat a, glm::quat b);

}  // namespace engine::bullet
