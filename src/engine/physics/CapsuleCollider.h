#pragma once
// Capsule collider: `height` is the full height including both caps (metres), `radius` the cap radius;
// `direction` is the local axis it stands along (0 = x, 1 = y, 2 = z). A height below twice the radius makes
// a sphere.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  void VisitFields(FieldVisitor& visitor) override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  ShapeKey ShapeParams() const override;
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace engine
