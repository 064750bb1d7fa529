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
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  void SetDirection(int direction);

  void VisitFields(FieldVisitor& visitor) override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  ShapeKey ShapeParams() const override;
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
