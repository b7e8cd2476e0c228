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

// How far float rounding can move what two tests of the same pair of boxes compute: the float step
// of the boxes' coordinates, with a wide safety factor.
btScalar RoundingSlack(const btTransform& ta, const btTransform& tb) {
    const btVector3 a = ta.getOrigin().absolute();
    const btVector3 b = tb.getOrigin().absolute();
    return btScalar(1e-5) + (a[a.maxAxis()] + b[b.maxAxis()]) * btScalar(1e-6);
}

// Separation along an axis beyond which Bullet's own test of that axis surely finds the gap too.
constexpr btScalar APART_SLACK = 1e-3f;

// Whether one of the fifteen separating axes of two oriented boxes shows them clearly apart: the
// cheap answer for the many pairs whose bounds meet and whose boxes do not. Pairs that touch or
// overlap, and those too close to tell, are left to Bullet's test.
bool ClearlyApart(const btVector3& halfA, const btTransform& ta, const btVector3& halfB,
                  const btTransform& tb) {
    const btScalar slack = APART_SLACK + RoundingSlack(ta, tb);
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    // The centre of b and b's axes in a's frame.
    const btVector3 offset = ra.transpose() * (tb.getOrigin() - ta.getOrigin());
    btScalar r[3][3];
    btScalar q[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            // Bullet's test widens the edge axes by this; widening the face axes too only makes
            // this one more careful.
            q[i][j] = std::abs(r[i][j]) + btScalar(1e-5);
        }
    }
    for (int i = 0; i < 3; ++i) {
        const btScalar reachB = halfB[0] * q[i][0] + halfB[1] * q[i][1] + halfB[2] * q[i][2];
        if (std::abs(offset[i]) - (halfA[i] + reachB) > slack) return true;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar along = offset[0] * r[0][j] + offset[1] * r[1][j] + offset[2] * r[2][j];
        const btScalar reachA = halfA[0] * q[0][j] + halfA[1] * q[1][j] + halfA[2] * q[2][j];
        if (std::abs(along) - (reachA + halfB[j]) > slack) return true;
    }
    // Axes across an edge of each: a's axis i crossed with b's axis j, not normalised, so the
    // slack is scaled by the axis' length.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar along = offset[i2] * r[i1][j] - offset[i1] * r[i2][j];
            const btScalar reach =
                halfA[i1] * q[i2][j] + halfA[i2] * q[i1][j] + halfB[j1] * q[i][j2] + halfB[j2] * q[i][j1];
            const btScalar length = std::sqrt(r[i1][j] * r[i1][j] + r[i2][j] * r[i2][j]);
            if (std::abs(along) - reach > slack * std::max(length, btScalar(1.0))) return true;
        }
    }
    return false;
}

// Boxes turned alike (the runner's boxes and the tiles' and walls' volumes of a straight stretch
// of track) overlap by the least of their overlaps along their common axes: Bullet's test picks
// that axis and clips face against face, and every point it reports lies that deep. Returns 1 or 0
// when the overlap is clearly above or below the tolerance, -1 when rounding could tip it.
int AlikeBoxesOverlap(const btVector3& halfA, const btTransform& ta, const btVector3& halfB,
                      const btTransform& tb) {
    const btVector3 offset = (ta.getBasis().transpose() * (tb.getOrigin() - ta.getOrigin())).absolute();
    const btVector3 reach = halfA + halfB;
    const btScalar overlap = std::min({reach[0] - offset[0], reach[1] - offset[1], reach[2] - offset[2]});
    const btScalar band = RoundingSlack(ta, tb);
    if (overlap > TOUCH_TOLERANCE + band) return 1;
    if (overlap < TOUCH_TOLERANCE - band) return 0;
    return -1;
}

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
    // Trigger pairs are tested every step one of them moves; Bullet's box-box test costs about two
    // thousand instructions, most of them spent on the contact points the answer does not need.
    const btVector3 halfA = a.getHalfExtentsWithMargin();
    const btVector3 halfB = b.getHalfExtentsWithMargin();
    if (ta.getBasis() == tb.getBasis()) {
        const int alike = AlikeBoxesOverlap(halfA, ta, halfB, tb);
        if (alike >= 0) return alike == 1;
    } else if (ClearlyApart(halfA, ta, halfB, tb)) {
        return false;
    }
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

bool RayClearlyEntersBox(const btTransform& box, const btVector3& halfExtents, const btVector3& from,
                         const btVector3& to, btScalar margin, btScalar& fraction, btVector3& normal) {
    if (!RayEntersBox(box, halfExtents, from, to, fraction, normal)) return false;
    const btScalar length = (to - from).length();
    if (!(fraction * length > margin)) return false;
    const btVector3 entry = box.invXform(from.lerp(to, fraction));
    const btVector3 face = box.getBasis().transpose() * normal;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(face[i]) > btScalar(0.5)) continue;  // the entered face's own axis
        if (halfExtents[i] - std::abs(entry[i]) < margin) return false;
    }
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
