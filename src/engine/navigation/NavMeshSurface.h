#pragma once
// NavMeshSurface: the level's description of its navigation mesh. On its first frame (after every collider
// of the level has joined the physics world) it builds the scene's NavMesh from the physics world with
// these settings; BuildNavMesh() builds again on request.
//
// Template fields: the agent and voxel sizes (metres, degrees), `layers` (names of the source layers; empty:
// all) and `areas` (entries "Layer:area", area 0..15 or -1 for "blocks but is not walkable", e.g.
// "MoveFloor:3"). An unknown layer name or a malformed entry is an error naming the node and the entry.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshSurface : public Behaviour {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  bool includeBodies = false;
  std::vector<std::string> layers;
  std::vector<std::string> areas;

  void VisitFields(FieldVisitor& visitor) override;
  /// The build settings these fields describe; throws std::invalid_argument naming the bad entry.
  NavMeshBuildSettings BuildSettings() const;
  /// Builds the scene's NavMesh now; false when the build failed (the log says why).
  bool BuildNavMesh();

 protected:
  void Start() override;
};

}  // namespace engine
