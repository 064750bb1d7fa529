#pragma once
// Sphere collider: `radius` in metres (before the node's scale; the largest axis of the scale applies).
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  void VisitFields(FieldVisitor& visitor) override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  ShapeKey ShapeParams() const override;
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
