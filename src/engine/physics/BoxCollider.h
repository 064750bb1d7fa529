#pragma once
// Box-shaped collider: `size` is the full extent along the node's local axes (metres, before the node's
// scale).
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size);

  void VisitFields(FieldVisitor& visitor) override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  ShapeKey ShapeParams() const override;
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

 private:
  Vec3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
