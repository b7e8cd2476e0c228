#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The game's world axes: +x right, +y up, +z forward. Positive yaw turns forward towards +x,
// positive pitch tips forward downwards, the way the level data's angles are written.
inline constexpr glm::vec3 RIGHT{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 FORWARD{0.0f, 0.0f, 1.0f};

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied roll first, then pitch,
// then yaw.
glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360); EulerToQuat(QuatToEuler(q)) == q.
glm::vec3 QuatToEuler(const glm::quat& rotation);

// Rotation about an axis by an angle in degrees.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

// Rotation whose forward (+z) points along forward and whose up is as close to up as possible.
// A zero forward gives the identity; forward parallel to up picks another up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = UP);

// The normalised linear blend of two rotations along the shorter hemisphere; t is clamped to
// [0, 1]. Cheaper than a spherical blend and what per-step smoothing wants.
glm::quat BlendRotation(const glm::quat& from, const glm::quat& to, float t);
// Spherical blend along the shortest arc; t is not clamped, so easings that overshoot work.
glm::quat SlerpShortest(const glm::quat& from, const glm::quat& to, float t);

// Angle in degrees between two rotations, in [0, 180].
float AngleBetween(const glm::quat& a, const glm::quat& b);

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine
