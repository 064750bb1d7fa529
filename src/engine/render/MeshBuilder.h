#pragma once
// MeshBuilder: the procedural meshes of the game (there are no modelled assets). Every solid it makes is
// closed, its normals point outwards and its triangles follow Mesh's winding rule. Sizes in metres; each
// shape is centred on the origin unless said otherwise.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

using MeshPtr = std::shared_ptr<const Mesh>;

class MeshBuilder {
 public:
  /// Box with edge lengths `size`.
  static MeshPtr Box(Vec3 size = Vec3(1));
  /// Box with edge lengths `size` whose edges are rounded with `radius` (clamped to half the smallest edge),
  /// `segments` (>= 1) steps per rounded edge.
  static MeshPtr RoundedBox(Vec3 size, float radius, int segments = 4);
  static MeshPtr Sphere(float radius = 0.5f, int slices = 24, int stacks = 16);
  /// Capsule along y, total height `height` (>= 2 * radius).
  static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int slices = 24, int stacksPerCap = 8);
  /// Cylinder along y with flat caps.
  static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int slices = 24);
  /// Hexagonal prism along y, `radius` from the axis to a corner, flat-shaded sides.
  static MeshPtr HexPrism(float radius = 0.5f, float height = 1.0f);
  /// Flat rectangle in the xz plane facing +y (open: one sided), `subdivisions` per side.
  static MeshPtr Plane(float width = 1.0f, float depth = 1.0f, int subdivisions = 1);
  /// Wedge rising along +z: bottom at y = 0 from z = -depth/2 to +depth/2, top edge at y = height, z =
  /// +depth/2.
  static MeshPtr Ramp(float width = 1.0f, float height = 1.0f, float depth = 1.0f);
  /// The runner's body: an egg-like bean, feet at y = 0, head at y = height, widest near the bottom.
  static MeshPtr Bean(float radius = 0.5f, float height = 1.4f, int slices = 28, int stacks = 20);

  /// Unit-sized shared meshes by name, for templates: "box", "roundedbox", "sphere", "capsule", "cylinder",
  /// "hexprism", "plane", "ramp", "bean", "quad" (a 1 x 1 plane). Unknown names throw, naming the list.
  static MeshPtr Shared(std::string_view name);

  /// Turns each triangle so that its winding agrees with its vertices' normals (used by the generators).
  static void OrientByNormals(const std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices);
};

}  // namespace engine
