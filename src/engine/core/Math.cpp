/*
 * Builds, takes apart and compares rotations and angles, taking degrees from callers and turning
 * them into radians only around the trigonometric calls. EulerToQuat is a product of AngleAxis
 * turns, and QuatToEuler undoes it by reading the angles off the rotation matrix. Vectors too
 * short to normalise get a neutral result, and cosines are limited to 1 before acos, since
 * rounding past it would give NaN. The functions keep no state.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat AngleAxis(float degrees, const Vec3& axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat EulerToQuat(const Vec3& e) {
  return AngleAxis(e.y, Vec3(0, 1, 0)) * AngleAxis(e.x, Vec3(1, 0, 0)) * AngleAxis(e.z, Vec3(0, 0, 1));
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 in float after the addition,
  // which lies outside [0, 360), so it is folded to 0.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Vec3 QuatToEuler(const Quat& qIn) {
  // R = Ry * Rx * Rz; m[col][row] in glm.
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  // Row 1, column 2 of R is -sin(x).
  float m12 = m[2][1];
  float x, y, z;
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  x = std::asin(sx);
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into y.
    z = 0.0f;
    // With x at 90 only y minus z matters: (90, 30, 10) comes back as about (90, 20, 0), the same
    // rotation.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // forward parallel to up: pick any right vector.
    r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

float AngleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value; without it that pair would read as
  // 360 degrees apart.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

float AngleBetween(const Vec3& a, const Vec3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return 0.0f;
  float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float unsignedAngle = AngleBetween(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0 ? -unsignedAngle : unsignedAngle;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len < 1e-12f) return target;
  return current + d / len * maxDelta;
}

float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  // From 350 to 10 the remainder -340 becomes 20; an exact -180 becomes 180.
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace engine
