#pragma once
// Maths vocabulary of the engine. The world is left-handed like most game engines: x right, y up, z forward
// (a node's forward is rotation * (0, 0, 1)). Angles in the API are degrees; Euler angles apply z, then x,
// then y (so a yaw of 90 degrees turns forward (0,0,1) into right (1,0,0)).
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// Colour with r, g, b, a in 0..1.
using Color = glm::vec4;

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quat EulerToQuat(const Vec3& eulerDegrees);
/// Euler angles in degrees, each in [0, 360), such that EulerToQuat gives back the same rotation.
Vec3 QuatToEuler(const Quat& q);
/// Rotation of `degrees` around `axis` (need not be normalised).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Spherical interpolation, t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
/// Angle in degrees between two vectors (0..180).
float AngleBetween(const Vec3& a, const Vec3& b);
/// Signed angle in degrees from `from` to `to` seen around `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

float Clamp01(float v);
float Lerp(float a, float b, float t);
/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Angle difference in degrees in (-180, 180].
float DeltaAngle(float current, float target);

}  // namespace engine
