/*
 * Reduces radius, height, axis and node scale to the cap radius and straight length that Bullet
 * expects. The collision shape and the navigation triangles share this measurement, so they agree
 * in size, though the triangles describe the capsule's bounding box.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
struct CapsuleSize {
  float radius;
  float cylinder;  // length of the straight part
  int axis;
};

CapsuleSize Measure(float radius, float height, int direction, const Vec3& scale) {
  // CreateShape rejects a bad direction, but the triangle path does not check it; there it falls
  // back to y, so indexing stays in range.
  const int axis = direction < 0 || direction > 2 ? 1 : direction;
  const float along = scale[axis];
  // A capsule has one radius, so the larger cross scale wins. Radius 0.5, height 2, axis y and
  // scale (1, 2, 3) give radius 1.5 and full height 4, leaving a straight part of 1.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = std::max(1e-4f, std::abs(radius) * across);
  const float h = std::abs(height) * along;
  return {r, std::max(0.0f, h - 2.0f * r), axis};
}
}  // namespace

void CapsuleCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("radius", radius_);
  v.Visit("height", height_);
  v.Visit("direction", direction_);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  MarkChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = direction;
  MarkChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
  if (direction_ < 0 || direction_ > 2)
    throw std::invalid_argument("CapsuleCollider on '" + GetNode()->Path() +
                                "': direction must be 0, 1 or 2, got " + std::to_string(direction_));
  const CapsuleSize s = Measure(radius_, height_, direction_, glm::abs(scale));
  switch (s.axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(s.radius, s.cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(s.radius, s.cylinder);
    default:
      return std::make_unique<btCapsuleShape>(s.radius, s.cylinder);
  }
}

Collider::ShapeKey CapsuleCollider::ShapeParams() const {
  return {radius_, height_, static_cast<float>(direction_)};
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  const CapsuleSize s = Measure(radius_, height_, direction_, AbsScale());
  Vec3 half(s.radius);
  // Along the axis the box reaches the cap's tip: radius 1.5 and straight part 1 give 2, half the
  // full height of 4.
  half[s.axis] = s.radius + 0.5f * s.cylinder;
  AppendBoxTriangles(half, vertices, indices);
}

}  // namespace engine
