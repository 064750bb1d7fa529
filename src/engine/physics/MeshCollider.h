#pragma once
// Static triangle mesh collider (floors, ramps and other level geometry built from procedural meshes).
// `vertices` in the node's local space (metres), `indices` three per triangle. Only static colliders and
// kinematic bodies may use it; on a dynamic body it is refused with an error.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  /// Replaces the mesh (checked when the shape is built: indices in threes, inside the vertices).
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);

  void VisitFields(FieldVisitor& visitor) override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  ShapeKey ShapeParams() const override;
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
