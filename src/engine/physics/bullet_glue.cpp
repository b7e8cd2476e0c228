#include "engine/physics/bullet_glue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace engine::bullet {

namespace {

// Bullet's default collision margin; thinner boxes get a tenth of their smallest half extent.
constexpr btScalar DEFAULT_MARGIN = 0.04f;

// Position and rotation changes below these are float noise from the caller's transform hierarchy,
// not moves: ignoring them keeps resting objects out of the broadphase.
constexpr float POSITION_EPSILON = 1e-6f;
constexpr float ROTATION_EPSILON = 1e-6f;

struct DeepestPoint : btDiscreteCollisionDetectorInterface::Result {
    btScalar deepest = BT_LARGE_FLOAT;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        deepest = std::min(deepest, depth);
    }
};

}  // namespace

btVector3 HalfExtents(glm::vec3 size, glm::vec3 scale) {
    const glm::vec3 half = glm::abs(size * scale) * 0.5f;
    return btVector3(std::max(half.x, MIN_HALF_EXTENT), std::max(half.y, MIN_HALF_EXTENT),
                     std::max(half.z, MIN_HALF_EXTENT));
}

void ResizeBox(btBoxShape& box, const btVector3& halfExtents) {
    // btBoxShape keeps its extents minus the margin; set those for the current margin, then let
    // setMargin move the margin while keeping the outer extents.
    box.setImplicitShapeDimensions(halfExtents -
                                   btVector3(box.getMargin(), box.getMargin(), box.getMargin()));
    const btScalar smallest = halfExtents[halfExtents.minAxis()];
    box.setMargin(std::min(DEFAULT_MARGIN, smallest * btScalar(0.1)));
}

bool BoxesOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    btBoxBoxDetector detector(&a, &b);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    DeepestPoint result;
    detector.getClosestPoints(input, result, nullptr);
    return result.deepest < -TOUCH_TOLERANCE;
}

bool RayEntersBox(const btTransform& box, const btVector3& halfExtents, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 origin = box.invXform(from);
    const btVector3 delta = box.getBasis().transpose() * (to - from);
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = 1.0f;
    int axis = -1;
    btScalar side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(delta[i]) < SIMD_EPSILON) {
            if (std::abs(origin[i]) > halfExtents[i]) return false;
            continue;
        }
        btScalar near = (-halfExtents[i] - origin[i]) / delta[i];
        btScalar far = (halfExtents[i] - origin[i]) / delta[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
            side = delta[i] > 0.0f ? -1.0f : 1.0f;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0.0f) return false;
    fraction = enter;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    normal = box.getBasis() * local;
    return true;
}

bool SegmentMeetsBox(const btTransform& box, const btVector3& halfExtents, btScalar slack,
                     const btVector3& from, const btVector3& to, btScalar& fraction) {
    const btVector3 origin = box.invXform(from);
    const btVector3 delta = box.getBasis().transpose() * (to - from);
    btScalar enter = 0.0f;
    btScalar leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const btScalar half = halfExtents[i] + slack;
        if (std::abs(delta[i]) < SIMD_EPSILON) {
            if (std::abs(origin[i]) > half) return false;
            continue;
        }
        btScalar near = (-half - origin[i]) / delta[i];
        btScalar far = (half - origin[i]) / delta[i];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    fraction = enter;
    return true;
}

btTransform BoxWorldTransform(glm::vec3 position, glm::quat rotation, glm::vec3 scale, glm::vec3 center) {
    const glm::vec3 origin = position + rotation * (scale * center);
    return btTransform(ToBt(rotation), ToBt(origin));
}

bool Usable(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Usable(glm::quat q) {
    const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(length2) && length2 > 1e-12f;
}

bool NearlyEqual(glm::vec3 a, glm::vec3 b) {
    if (a == b) return true;  // what the caller pushes for resting objects
    const glm::vec3 d = glm::abs(a - b);
    const float scale = std::max({1.0f, std::abs(a.x), std::abs(a.y), std::abs(a.z)});
    return std::max({d.x, d.y, d.z}) <= POSITION_EPSILON * scale;
}

bool NearlyEqual(glm::quat a, glm::quat b) {
    if (a == b) return true;
    if (glm::dot(a, b) < 0.0f) b = -b;  // q and -q are the same rotation
    const glm::vec4 d = glm::abs(glm::vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w));
    return std::max({d.x, d.y, d.z, d.w}) <= ROTATION_EPSILON;
}

}  // namespace engine::bullet
