/*
 * Converts between world space and screen pixels. PixelRect, ViewMatrix and ProjectionMatrix are
 * computed afresh from the fields and the node's transform, and the two point conversions combine
 * them in opposite directions. The short overloads take the screen size from Input.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Camera::Camera() = default;
Camera::~Camera() {
  RenderRegistry::Remove(this);
}

// Cuts the viewport to the screen: a rect of (0.5, 0, 1, 1) at 1280x720 gives x 640, width 640 and
// height 720.
Vec4 Camera::PixelRect(int width, int height) const {
  const Vec4 r = glm::clamp(viewportRect, Vec4(0), Vec4(1));
  return Vec4(r.x * width, r.y * height, std::min(r.z, 1.0f - r.x) * width,
              std::min(r.w, 1.0f - r.y) * height);
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Camera space is the node's frame without scale: x right, y up, z forward.
  const Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // These bounds keep the matrix invertible when the aspect or clip planes are zero or reversed,
  // which ScreenPointToRay needs.
  aspect = std::max(aspect, 1e-4f);
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(std::clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad, aspect, n, f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int w, int h) const {
  const Vec4 px = PixelRect(w, h);
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(px.z / std::max(px.w, 1.0f)) * view;
  // For a w near zero the point falls on the viewport's centre instead of dividing by zero.
  const float iw = std::abs(clip.w) > 1e-9f ? 1.0f / clip.w : 0.0f;
  const Vec2 ndc(clip.x * iw, clip.y * iw);
  // z is the distance along the camera's forward axis, negative for points behind it.
  return Vec3(px.x + (ndc.x * 0.5f + 0.5f) * px.z, px.y + (ndc.y * 0.5f + 0.5f) * px.w, view.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen, int w, int h) const {
  const Vec4 px = PixelRect(w, h);
  const Vec2 ndc((screen.x - px.x) / std::max(px.z, 1.0f) * 2.0f - 1.0f,
                 (screen.y - px.y) / std::max(px.w, 1.0f) * 2.0f - 1.0f);
  const Mat4 inv = glm::inverse(ProjectionMatrix(px.z / std::max(px.w, 1.0f)) * ViewMatrix());
  // Unprojects the pixel on the near and far planes; the ray starts on the near one.
  Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f);
  Vec4 b = inv * Vec4(ndc, 1.0f, 1.0f);
  a /= a.w;
  b /= b.w;
  return Ray{Vec3(a), glm::normalize(Vec3(b - a))};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return WorldToScreenPoint(world, Input::ScreenWidth(), Input::ScreenHeight());
}
Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return ScreenPointToRay(screen, Input::ScreenWidth(), Input::ScreenHeight());
}

void Camera::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("Orthographic", orthographic);
  v.Visit("OrthographicSize", orthographicSize);
  v.Visit("FieldOfView", fieldOfView);
  v.Visit("NearClipPlane", nearClipPlane);
  v.Visit("FarClipPlane", farClipPlane);
  v.Visit("Depth", depth);
  v.Visit("ViewportRect", viewportRect);
  v.Visit("ClearFlags", clearFlags);
  v.Visit("BackgroundColor", backgroundColor);
  // The mask is visited as an int copy, then stored back so that a visitor's change takes effect.
  int mask = static_cast<int>(cullingMask);
  v.Visit("CullingMask", mask);
  cullingMask = static_cast<unsigned>(mask);
}

void Camera::OnEnable() {
  RenderRegistry::Add(this);
}
void Camera::OnDisable() {
  RenderRegistry::Remove(this);
}

}  // namespace engine
