/*
 * Turns vertex and index lists into a Bullet triangle mesh shape, or into world-space triangles
 * appended to a caller's lists. New data is only stored and flagged; the check for broken lists
 * runs when either output is made, and throws before anything has been built or appended. The
 * scale is baked into the shape's corners, while the collider's centre is left to the pose of the
 * object that carries the shape.
 */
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
  // The tree over the triangles is built in this constructor, so the mesh must be filled
  // beforehand; as the earlier base, the holder is also destroyed last.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
      : TriangleStore{std::move(triangles)}, btBvhTriangleMeshShape(TriangleStore::mesh.get(), true) {}
};

void CheckMesh(const MeshCollider& c) {
  if (c.Indices().size() % 3 != 0)
    throw std::invalid_argument("MeshCollider on '" + c.GetNode()->Path() +
                                "': indices must come in threes, got " + std::to_string(c.Indices().size()));
  for (size_t i = 0; i < c.Indices().size(); ++i)
    if (c.Indices()[i] < 0 || static_cast<size_t>(c.Indices()[i]) >= c.Vertices().size())
      throw std::invalid_argument("MeshCollider on '" + c.GetNode()->Path() + "': index " +
                                  std::to_string(i) + " (" + std::to_string(c.Indices()[i]) +
                                  ") is outside the " + std::to_string(c.Vertices().size()) + " vertices");
  if (c.Indices().empty())
    throw std::invalid_argument("MeshCollider on '" + c.GetNode()->Path() + "': the mesh has no triangles");
}
}  // namespace

void MeshCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("vertices", vertices_);
  v.Visit("indices", indices_);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  MarkChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
  CheckMesh(*this);
  auto triangles = std::make_unique<btTriangleMesh>(true, false);
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    auto at = [&](size_t k) { return bt::ToBt(vertices_[static_cast<size_t>(indices_[i + k])] * scale); };
    // The final false keeps Bullet from searching for shared vertices: each triangle adds three
    // corners of its own, so two triangles over four vertices store six.
    triangles->addTriangle(at(0), at(1), at(2), false);
  }
  return std::make_unique<OwnedMeshShape>(std::move(triangles));
}

Collider::ShapeKey MeshCollider::ShapeParams() const {
  // A cheap fingerprint: sizes and a running sum of the data. Replacing the mesh with another of the same
  // sizes and sums is not noticed; set lists of another size or rebuild the collider then.
  float sum = 0.0f;
  for (const Vec3& p : vertices_) sum += p.x * 1.3f + p.y * 1.7f + p.z * 1.9f;
  float isum = 0.0f;
  // The weight depends on the position, so a changed order usually shows: 0, 1, 2 gives 0 + 2 + 6
  // = 8, while 0, 2, 1 gives 0 + 4 + 3 = 7.
  for (size_t i = 0; i < indices_.size(); ++i)
    isum += static_cast<float>(indices_[i]) * static_cast<float>(i % 7 + 1);
  return {static_cast<float>(vertices_.size()), static_cast<float>(indices_.size()), sum, isum};
}

void MeshCollider::AppendWorldTriangles(std::vector<Vec3>& out, std::vector<int>& outIndices) const {
  CheckMesh(*this);
  const Transform& t = GetNode()->GetTransform();
  // Indices are shifted past what the caller already holds: with 8 vertices in out, index 2
  // becomes 10.
  const int base = static_cast<int>(out.size());
  for (const Vec3& p : vertices_) out.push_back(t.TransformPoint(p + Center()));
  for (int i : indices_) outIndices.push_back(base + i);
}

}  // namespace engine
