/*
 * Fixes the conventions of the rotation helpers: axis directions, angles in degrees, and the
 * choice between equivalent quaternions. Results are mostly compared as rotated vectors or by the
 * angle between rotations, since one rotation can have several Euler triples and two quaternions
 * of opposite sign.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/math/rotation.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

// Positive yaw turns forward to the right, positive pitch tips it down, and positive roll lifts
// right towards up.
TEST(Rotation, EulerAnglesFollowTheGamesAxes) {
    ExpectNear(engine::EulerToQuat({0.0f, 90.0f, 0.0f}) * engine::FORWARD, engine::RIGHT);
    ExpectNear(engine::EulerToQuat({0.0f, -90.0f, 0.0f}) * engine::FORWARD, -engine::RIGHT);
    ExpectNear(engine::EulerToQuat({90.0f, 0.0f, 0.0f}) * engine::FORWARD, -engine::UP);
    ExpectNear(engine::EulerToQuat({0.0f, 0.0f, 90.0f}) * engine::RIGHT, engine::UP);
}

TEST(Rotation, EulerRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0},     {10, 20, 30},   {350, 10, 5}, {45, 270, 180},
                               {300, 190, 0}, {0, 359.5f, 0}, {90, 30, 0},  {270, 0, 0}};
    for (const glm::vec3& euler : cases) {
        const glm::quat q = engine::EulerToQuat(euler);
        const glm::vec3 back = engine::QuatToEuler(q);
        // Compares rotations, not angles: at a pitch of 90 or 270, yaw and roll turn about the
        // same axis, so a different triple may come back.
        EXPECT_LT(engine::AngleBetween(engine::EulerToQuat(back), q), 0.05f) << euler.x << " " << euler.y;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
    }
    ExpectNear(engine::QuatToEuler(engine::EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

TEST(Rotation, LookRotationPointsForwardAlongTheDirection) {
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
    for (const glm::vec3& direction : directions) {
        const glm::quat q = engine::LookRotation(direction);
        ExpectNear(q * engine::FORWARD, glm::normalize(direction));
        // Looking straight up or down leaves the rotated up axis horizontal, so its height says
        // nothing there.
        if (std::abs(direction.y) < 0.99f) {
            EXPECT_GT((q * engine::UP).y, 0.0f);
        }
    }
    // A zero vector has no direction and yields the identity; glm takes w first.
    EXPECT_EQ(engine::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST(Rotation, BlendTakesTheShortHemisphere) {
    const glm::quat a = engine::EulerToQuat({0, 10, 0});
    // The negated quaternion is the same rotation in the opposite hemisphere. Blending must still
    // go the short way, from 10 through 30 to 50 degrees.
    const glm::quat b = -engine::EulerToQuat({0, 50, 0});
    const glm::quat half = engine::BlendRotation(a, b, 0.5f);
    EXPECT_NEAR(engine::QuatToEuler(half).y, 30.0f, 0.1f);
    EXPECT_LT(engine::AngleBetween(engine::BlendRotation(a, b, 1.0f), b), 1e-2f);
    // A quarter of the 40 degrees between them, added to 10, gives 20.
    EXPECT_LT(engine::AngleBetween(engine::SlerpShortest(a, b, 0.25f), engine::EulerToQuat({0, 20, 0})),
              1e-2f);
    EXPECT_NEAR(engine::WrapDegrees(-90.0f), 270.0f, 1e-5f);
    EXPECT_NEAR(engine::WrapDegrees(720.0f), 0.0f, 1e-5f);
}
