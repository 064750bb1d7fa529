#pragma once
// Mesh: triangle geometry on the CPU side, shared between renderers (std::shared_ptr<const Mesh>). The GL
// backend uploads a mesh once, keyed by its id, and keeps it until the mesh is released.
//
// Winding: for every triangle (a, b, c) cross(b - a, c - a) points out of the surface. In our left-handed
// world that is clockwise as seen from the outside, which is how the GL backend sets its front face.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
  Vec3 position{0, 0, 0};  // metres, model space
  Vec3 normal{0, 1, 0};    // unit length
  Vec2 uv{0, 0};
};

/// Axis-aligned box in model or world space.
struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  /// Bounds of this box after a transform (the box around the eight moved corners).
  Bounds Transformed(const Mat4& m) const;
};

class Mesh {
 public:
  Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

  const std::string& Name() const { return name_; }
  /// Unique per mesh object, never reused (the backend's upload key).
  uint64_t Id() const { return id_; }
  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  size_t TriangleCount() const { return indices_.size() / 3; }
  const Bounds& LocalBounds() const { return bounds_; }

 private:
  std::string name_;
  uint64_t id_;
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
};

}  // namespace engine
