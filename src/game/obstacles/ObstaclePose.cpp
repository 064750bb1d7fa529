/*
 * Copies a node's local position and rotation, lets callers change the copy and writes it back
 * through a kinematic body or the transform. Nothing reaches the node before Commit, and the
 * moved_ and turned_ flags limit the write to the parts that were changed.
 */
#include "game/obstacles/ObstaclePose.h"

#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"

ObstaclePose::ObstaclePose(engine::Node& node)
    : node_(node),
      localPos_(node.GetTransform().LocalPosition()),
      localRot_(node.GetTransform().LocalRotation()) {}

engine::RigidBody* ObstaclePose::KinematicBody(const engine::Node& node) {
  auto* body = node.GetComponent<engine::RigidBody>();
  return body && body->IsKinematic() && body->InWorld() ? body : nullptr;
}

void ObstaclePose::TurnLocal(const engine::Vec3& eulerDegrees) {
  // Normalizing keeps the quaternion at unit length despite the rounding of repeated turns.
  localRot_ = glm::normalize(localRot_ * engine::EulerToQuat(eulerDegrees));
  turned_ = true;
}

void ObstaclePose::SetLocalAngle(int axis, float degrees) {
  engine::Vec3 e = LocalEuler();
  e[axis] = degrees;
  localRot_ = engine::EulerToQuat(e);
  turned_ = true;
}

engine::Vec3 ObstaclePose::Position() const {
  const engine::Transform* parent = node_.GetTransform().Parent();
  return parent ? parent->TransformPoint(localPos_) : localPos_;
}

void ObstaclePose::SetPosition(const engine::Vec3& world) {
  const engine::Transform* parent = node_.GetTransform().Parent();
  localPos_ = parent ? parent->InverseTransformPoint(world) : world;
  moved_ = true;
}

void ObstaclePose::Commit() {
  engine::Transform& t = node_.GetTransform();
  if (engine::RigidBody* body = KinematicBody(node_)) {
    const engine::Transform* parent = t.Parent();
    if (moved_) body->MovePosition(Position());
    // The body takes world poses, so the parent's rotation is applied first; the transform branch
    // below writes local values as they are.
    if (turned_) body->MoveRotation(parent ? parent->Rotation() * localRot_ : localRot_);
  } else {
    if (moved_) t.SetLocalPosition(localPos_);
    if (turned_) t.SetLocalRotation(localRot_);
  }
  moved_ = turned_ = false;
}
