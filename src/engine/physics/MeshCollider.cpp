#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
// Bullet's mesh shape only borrows its triangles; this shape owns them (the holder base is built first).
struct TriangleStore {
  std::unique_ptr<btTriangleMesh> mesh = std::make_unique<btTriangleMesh>(true, false);
};

class OwnedMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
 public:
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
      : TriangleStore{std::move(triangles)}, btBvhTriangleMeshShape(TriangleStore::mesh.get(), true) {}
};

void CheckMesh(const MeshCollider& c) {
  if (c.indices.size() % 3 != 0)
    throw std::invalid_argument("MeshCollider on '" + c.GetNode()->Path() +
                                "': indices must come in threes, got " + std::to_string(c.indices.size()));
  for (size_t i = 0; i < c.indices.size(); ++i)
    if (c.indices[i] < 0 || static_cast<size_t>(c.indices[i]) >= c.vertices.size())
      throw std::invalid_argument("MeshCollider on '" + c.GetNode()->Path() + "': index " +
                                  std::to_string(i) + " (" + std::to_string(c.indices[i]) +
                                  ") is outside the " + std::to_string(c.vertices.size()) + " vertices");
  if (c.indices.empty())
    throw std::invalid_argument("MeshCollider on '" + c.GetNode()->Path() + "': the mesh has no triangles");
}
}  // namespace

void MeshCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("vertices", vertices);
  v.Visit("indices", indices);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
  CheckMesh(*this);
  auto triangles = std::make_unique<btTriangleMesh>(true, false);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    auto at = [&](size_t k) { return bt::ToBt(vertices[static_cast<size_t>(indices[i + k])] * scale); };
    triangles->addTriangle(at(0), at(1), at(2), false);
  }
  return std::make_unique<OwnedMeshShape>(std::move(triangles));
}

Collider::ShapeKey MeshCollider::ShapeParams() const {
  // A cheap fingerprint: sizes and a running sum of the data. Replacing the mesh with another of the same
  // sizes and sums is not noticed; assign new lists of another size or rebuild the collider then.
  float sum = 0.0f;
  for (const Vec3& p : vertices) sum += p.x * 1.3f + p.y * 1.7f + p.z * 1.9f;
  float isum = 0.0f;
  for (size_t i = 0; i < indices.size(); ++i)
    isum += static_cast<float>(indices[i]) * static_cast<float>(i % 7 + 1);
  return {static_cast<float>(vertices.size()), static_cast<float>(indices.size()), sum, isum};
}

void MeshCollider::AppendWorldTriangles(std::vector<Vec3>& out, std::vector<int>& outIndices) const {
  CheckMesh(*this);
  const Transform& t = GetNode()->GetTransform();
  const int base = static_cast<int>(out.size());
  for (const Vec3& p : vertices) out.push_back(t.TransformPoint(p + center));
  for (int i : indices) outIndices.push_back(base + i);
}

}  // namespace engine
