#pragma once
// NavMeshAgent: moves its node over the scene's NavMesh towards a destination. Each agent keeps its own
// Detour path corridor (no crowd simulation): agents do not steer around each other, which leaves the
// bodies and game code in charge of pushing. The NavMesh system advances every agent once per frame on
// scaled time, after timed sequences.
//
// Placement: the agent stands on the mesh when a polygon lies within 1 m across and its height up or down
// of the node; otherwise IsOnNavMesh() is false and it does not move until Warp or a transform write puts
// it back near the mesh. A transform write by game code re-places the agent and re-plans its path. After a
// rebuild of the mesh every agent is re-placed the same way.
//
// Units: metres, seconds, degrees. areaMask: bit a lets the agent walk on area a (see NavMesh).
#include <DetourPathCorridor.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  // Template fields.
  /// Top speed (m/s), acceleration (m/s²) and turning speed (degrees/s).
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;
  /// The agent stops this far from the destination (metres).
  float stoppingDistance = 0.0f;
  /// Slow down so as to stop at the destination instead of running through it.
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2.0f;
  /// Height of the node above the mesh surface (metres).
  float baseOffset = 0.0f;
  /// Areas the agent may walk on (bit a = area a); -1 = all.
  int areaMask = -1;
  bool updatePosition = true;
  bool updateRotation = true;

  void VisitFields(FieldVisitor& visitor) override;

  /// Plans a path to the nearest point of the mesh near `target` (within 2 m across, 4 m up or down).
  /// False when the agent is off the mesh or no polygon is near the target (the old path is dropped then).
  bool SetDestination(const Vec3& target);
  const Vec3& Destination() const { return destination_; }
  bool HasPath() const { return hasPath_; }
  /// Paths are computed at once; there is never a pending one.
  bool PathPending() const { return false; }
  NavMeshPathStatus PathStatus() const { return pathStatus_; }
  /// Corners of the remaining path, from the agent's position to the end.
  NavMeshPath Path() const;
  /// Distance left along the path (metres); infinity without a path.
  float RemainingDistance() const;
  /// The corner the agent heads for.
  Vec3 SteeringTarget() const;
  Vec3 Velocity() const { return velocity_; }
  /// The agent's position on the mesh (the node is baseOffset above it).
  Vec3 NextPosition() const { return position_; }

  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }
  void Stop() { stopped_ = true; }
  void Resume() { stopped_ = false; }
  void ResetPath();
  /// Moves the agent to the mesh near `position` and drops its path; false (agent not moved) when no mesh
  /// is near.
  bool Warp(const Vec3& position);
  bool IsOnNavMesh() const { return onMesh_; }

  /// One frame of movement (called by NavMesh).
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavMesh;
  bool Place(const Vec3& nodePosition);
  bool Plan();
  int Corners(float* verts, unsigned char* flags, int max) const;
  void WriteNode();

  NavMesh* mesh_ = nullptr;
  mutable dtPathCorridor corridor_;  // findCorners prunes passed corners, even from const readers
  uint32_t generation_ = 0;
  uint64_t seenVersion_ = 0;
  bool onMesh_ = false;
  bool hasPath_ = false;
  bool stopped_ = false;
  NavMeshPathStatus pathStatus_ = NavMeshPathStatus::Invalid;
  Vec3 destination_{0.0f};
  Vec3 position_{0.0f};
  Vec3 velocity_{0.0f};
};

}  // namespace engine
