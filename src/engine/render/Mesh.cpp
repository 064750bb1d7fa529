/*
 * Checks and measures geometry as a Mesh is built, and moves bounding boxes through a matrix. A
 * constructed Mesh has whole triangles and indices in range.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {
// No mesh gets id 0, and the atomic keeps ids distinct when meshes are built on several threads.
std::atomic<uint64_t> g_nextMeshId{1};
}

Bounds Bounds::Transformed(const Mat4& m) const {
  // Starts inside out, so the first corner replaces both ends.
  Bounds out{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: i = 5 gives max.x, min.y, max.z.
    const Vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    const Vec3 p = Vec3(m * Vec4(corner, 1.0f));
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)),
      id_(g_nextMeshId++),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)) {
  if (indices_.size() % 3 != 0)
    throw std::invalid_argument("Mesh '" + name_ + "': index count " + std::to_string(indices_.size()) +
                                " is not a multiple of 3");
  for (uint32_t i : indices_)
    if (i >= vertices_.size())
      throw std::invalid_argument("Mesh '" + name_ + "': index " + std::to_string(i) + " out of range (" +
                                  std::to_string(vertices_.size()) + " vertices)");
  // Any index would have thrown above, so both lists are empty here and the bounds stay zero.
  if (vertices_.empty()) return;
  bounds_.min = bounds_.max = vertices_.front().position;
  for (const MeshVertex& v : vertices_) {
    bounds_.min = glm::min(bounds_.min, v.position);
    bounds_.max = glm::max(bounds_.max, v.position);
  }
}

}  // namespace engine
