#pragma once
// Sphere collider: `radius` in metres (before the node's scale; the largest axis of the scale applies).
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  void VisitFields(FieldVisitor& visitor) override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  ShapeKey ShapeParams() const override;
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace engine
