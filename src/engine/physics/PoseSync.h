#pragma once
// PoseSync: keeps the poses of the Bullet mirror and of the scene's nodes in step. Internal to the physics
// layer.
//   before a query: transform writes since the last sync (through the scene's moved-transform journal);
//   before a step:  field changes and transform writes (bodies teleport, colliders follow), then the
//                   pending MovePosition/MoveRotation of kinematic bodies;
//   after a step:   the simulated poses of awake dynamic bodies and moved kinematic ones back to their nodes.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Node;
class PhysicsMirror;
class PhysicsWorld;
class RigidBody;

class PoseSync {
 public:
  explicit PoseSync(PhysicsMirror& mirror) : m_(mirror) {}

  /// Transform writes since the last sync reach Bullet (queries call this).
  void SyncTransforms();
  /// Everything game code changed since the last step reaches Bullet.
  void BeforeStep(PhysicsWorld& self);
  /// The simulated poses go back to the nodes; `dt` is the step just taken.
  void AfterStep(float dt);

 private:
  void TeleportBody(RigidBody& b);
  void SyncColliderPose(Collider& c);
  void SyncMovedSubtree(const Node& n, std::vector<Collider*>* fieldChanges);
  void SyncJournal(std::vector<Collider*>* fieldChanges);
  void SyncForStep(PhysicsWorld& self);
  void ApplyMoves();
  void WriteBack(float dt);

  PhysicsMirror& m_;
  uint64_t syncedStamp_ = 0;
  std::vector<Collider*> riding_;  // reused: the triggers riding on a body being written back
};

}  // namespace engine
