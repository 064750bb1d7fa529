#pragma once
// NavMesh: the scene's navigation mesh, an engine system owned by the Scene
// (`scene.GetOrAddSystem<NavMesh>()`). It is built with Recast from the solid colliders of the physics world
// (Build) or from plain triangles, answers Detour queries, and moves the NavMeshAgents each frame, after
// timed sequences (phase 6), so destinations set in Update are followed in the same frame.
//
// Areas: every source triangle carries the area of its collider's layer (NavMeshBuildSettings::layerAreas,
// 0 by default); a polygon of area a has the flag bit 1 << a, so an area mask selects areas by bit (area 3
// has the bit value 8). Areas 0..15 are usable (Detour's flags are 16 bits). A layer marked
// kNotWalkable blocks the space its colliders take without being walkable.
//
// Units: metres; positions in world space. A triangle is walkable when (v1 − v0) × (v2 − v0) points up
// within the maximum slope.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavMeshAgent;
class PhysicsWorld;

struct NavMeshBuildSettings {
  static constexpr int kNotWalkable = -1;
  /// Agent dimensions the mesh is carved for (metres) and the steepest walkable slope (degrees).
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  /// Voxel size across and up (metres). Build time grows with the square of 1 / cellSize.
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  /// Regions smaller than this many cells squared are dropped; below the merge size they merge.
  int regionMinSize = 8;
  int regionMergeSize = 20;
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  /// Layers whose colliders are sources (bit i = layer i). Triggers are never sources.
  uint32_t layerMask = 0xFFFFFFFFu;
  /// Whether colliders on rigid bodies (runners, moving platforms) are sources too, at their current pose.
  bool includeBodies = false;
  /// Area of each layer's surfaces (0..15), or kNotWalkable.
  std::array<int, 32> layerAreas{};
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  /// Straight-line corners from the start to the end (metres, world space).
  std::vector<Vec3> corners;
  /// Length of the corner polyline.
  float Length() const;
};

struct NavMeshHit {
  Vec3 position{0.0f};
  float distance = std::numeric_limits<float>::infinity();
  /// Area bit of the polygon at `position` (1 << area).
  uint32_t mask = 0;
  bool hit = false;
};

/// The mesh as triangles: vertices, three indices per triangle, one area per triangle.
struct NavMeshTriangulation {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  std::vector<int> areas;
};

class NavMesh : public EngineSystem {
 public:
  static constexpr uint32_t kAllAreas = 0xFFFFFFFFu;

  NavMesh();
  ~NavMesh() override;

  /// Builds from the static solid colliders of `world` (see includeBodies). Returns false and logs why when
  /// nothing walkable was found or Recast fails; the previous mesh is kept then.
  bool Build(const PhysicsWorld& world, const NavMeshBuildSettings& settings);
  /// Builds from triangles (`areas`: one per triangle, or empty for area 0).
  bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
             const std::vector<int>& areas, const NavMeshBuildSettings& settings);
  /// Builds again from the same physics world and settings as last time (colliders may have moved).
  bool Rebuild();
  void Clear();
  bool IsBuilt() const;
  /// Increases with every successful build; agents re-place themselves when it changes.
  uint32_t Generation() const;
  const NavMeshBuildSettings& Settings() const;

  // Queries (false / Invalid when no mesh is built).
  /// Nearest point on the mesh within `maxDistance` of `source`.
  bool SamplePosition(const Vec3& source, NavMeshHit* hit, float maxDistance,
                      uint32_t areaMask = kAllAreas) const;
  bool CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask, NavMeshPath& path) const;
  /// Walks the surface from `from` towards `to`; true (with the stop point) when an edge blocks it.
  bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit* hit, uint32_t areaMask = kAllAreas) const;
  NavMeshTriangulation CalculateTriangulation() const;
  /// Polygon, vertex and triangle counts, bounds and agents, one per line (the dump-navmesh view).
  std::string Describe() const;

  void OnAfterSequences(Scene& scene) override;
  /// Advances every agent by `seconds` (what OnAfterSequences does with the frame's scaled time).
  void UpdateAgents(float seconds);

  // Used by NavMeshAgent.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  dtNavMeshQuery* Query() const;
  const std::vector<NavMeshAgent*>& Agents() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
