#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/FieldVisitor.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("size", size_);
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  MarkChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
  const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(bt::ToBt(half));
  // Bullet's default margin of 4 cm would round off small boxes; the box shape keeps it inside the extent.
  shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return shape;
}

Collider::ShapeKey BoxCollider::ShapeParams() const {
  return {size_.x, size_.y, size_.z};
}

void BoxCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  AppendBoxTriangles(glm::abs(size_ * AbsScale()) * 0.5f, vertices, indices);
}

}  // namespace engine
