#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/FieldVisitor.h"

namespace engine {

namespace {
float MaxComponent(const Vec3& v) {
  return std::max({v.x, v.y, v.z});
}
}  // namespace

void SphereCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("radius", radius_);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
  return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(radius_) * MaxComponent(glm::abs(scale))));
}

Collider::ShapeKey SphereCollider::ShapeParams() const {
  return {radius_};
}

void SphereCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  // The navigation mesh only needs the space the sphere blocks: its bounding box is close enough.
  const float r = std::abs(radius_) * MaxComponent(AbsScale());
  AppendBoxTriangles(Vec3(r), vertices, indices);
}

}  // namespace engine
