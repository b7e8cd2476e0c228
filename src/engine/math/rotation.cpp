/*
 * Converts between Euler angles, axes, directions and quaternions, and blends or compares
 * rotations. Angles cross the interface in degrees and are turned into radians inside. The yaw,
 * pitch, roll order in EulerToQuat fixes which matrix elements QuatToEuler reads, so the two must
 * change together.
 */
#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat yaw = glm::angleAxis(r.y, UP);
    const glm::quat pitch = glm::angleAxis(r.x, RIGHT);
    const glm::quat roll = glm::angleAxis(r.z, FORWARD);
    return yaw * pitch * roll;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // This is the negated y of the rotated forward axis: a pitch of 30 degrees gives forward.y =
    // -0.5 and so 0.5 here. The clamp keeps rounding from pushing asin out of its domain.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // The limit is reached about a quarter of a degree from vertical, where both atan2 arguments
    // shrink towards zero.
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, give it all to yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)),
            WrapDegrees(glm::degrees(roll))};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 z = forward / length;
    glm::vec3 x = glm::cross(up, z);
    // The cross product vanishes when up is zero or parallel to forward, so a world axis that is
    // not close to z replaces it.
    if (glm::dot(x, x) < 1e-12f) {
        x = glm::cross(std::abs(z.y) < 0.9f ? UP : FORWARD, z);
    }
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat BlendRotation(const glm::quat& from, const glm::quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping the sign on a negative dot product takes the
    // shorter way round.
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(from * (1.0f - t) + target * t);
}

glm::quat SlerpShortest(const glm::quat& from, const glm::quat& to, float t) {
    glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    const float cosAngle = std::clamp(glm::dot(from, target), -1.0f, 1.0f);
    // For nearly equal rotations sin(angle) approaches zero and the division below would lose
    // precision, so a linear blend stands in.
    if (cosAngle > 0.9995f) return glm::normalize(from * (1.0f - t) + target * t);
    const float angle = std::acos(cosAngle);
    const float s = std::sin(angle);
    return glm::normalize((std::sin((1.0f - t) * angle) * from + std::sin(t * angle) * target) / s);
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The absolute value treats q and -q as equal. A dot product of 0.7071 gives acos 45 degrees,
    // doubled to 90.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -450 becomes -90, then 270.
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod can return 360 - epsilon rounded up to 360 after the addition.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace engine
