#pragma once
// ObstaclePose: a working copy of a node's local pose that per-frame obstacles turn, snap and move, then
// commit in one go. With a kinematic rigid body on the node the commit sweeps the body (MovePosition /
// MoveRotation) so that runners standing on it are carried by friction; otherwise it writes the transform.
// Angles in degrees, positions in metres.
#include "engine/core/Math.h"

namespace engine {
class Node;
class RigidBody;
}  // namespace engine

class ObstaclePose {
 public:
  explicit ObstaclePose(engine::Node& node);

  /// The node's kinematic rigid body in a physics world, or nullptr (the obstacle then writes its transform).
  static engine::RigidBody* KinematicBody(const engine::Node& node);

  engine::Vec3 LocalEuler() const { return engine::QuatToEuler(localRot_); }
  /// Turns about the node's own axes by Euler degrees.
  void TurnLocal(const engine::Vec3& eulerDegrees);
  /// Sets one local Euler angle (0 = x, 1 = y, 2 = z), keeping the other two.
  void SetLocalAngle(int axis, float degrees);
  engine::Vec3 Position() const;
  void SetPosition(const engine::Vec3& world);

  /// Writes the pose to the body (sweep) or to the transform.
  void Commit();

 private:
  engine::Node& node_;
  engine::Vec3 localPos_;
  engine::Quat localRot_;
  bool moved_ = false;
  bool turned_ = false;
};
