/*
 * Gives game code control of one Bullet body and holds its settings. Setters for mass, drag and
 * the like store the value and flag the body, and PoseSync applies the fields at the next step;
 * velocities, forces and torques go straight to Bullet. MovePosition and MoveRotation leave a
 * target for the next step to consume. Without a Bullet body, forces are dropped while velocities
 * stay in the fields.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// PoseSync::WriteBack caps the push-out per step at this speed times the step: 10 m/s over 0.02 s
// allows 0.2 m. Zero or less turns the cap off.
RigidBody::RigidBody()
    : maxDepenetrationVelocity_(PhysicsSettings::Project().defaultMaxDepenetrationVelocity) {}

RigidBody::~RigidBody() {
  if (world_) world_->Unregister(*this);
}

void RigidBody::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("mass", mass_);
  v.Visit("drag", drag_);
  v.Visit("angularDrag", angularDrag_);
  v.Visit("useGravity", useGravity_);
  v.Visit("isKinematic", isKinematic_);
  v.Visit("constraints", constraints_);
  v.Visit("maxDepenetrationVelocity", maxDepenetrationVelocity_);
  // The visitor may have written any field through its reference, so the body is flagged
  // regardless.
  MarkChanged();
}

void RigidBody::MarkChanged() {
  // A body already flagged is not reported again; PoseSync::SyncForStep clears the flag before it
  // applies the fields.
  if (world_ && !dirty_) world_->MarkChanged(*this);
}

void RigidBody::SetMass(float mass) {
  mass_ = mass;
  MarkChanged();
}

void RigidBody::SetDrag(float drag) {
  drag_ = drag;
  MarkChanged();
}

void RigidBody::SetAngularDrag(float angularDrag) {
  angularDrag_ = angularDrag;
  MarkChanged();
}

void RigidBody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  MarkChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  MarkChanged();
}

void RigidBody::SetConstraints(int constraints) {
  constraints_ = constraints;
  MarkChanged();
}

Vec3 RigidBody::Velocity() const {
  return body_ ? bt::ToVec(body_->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  if (body_ && !isKinematic_) {
    body_->setLinearVelocity(bt::ToBt(v));
    // A zero velocity does not wake a sleeping body.
    if (v != Vec3(0.0f)) body_->activate(true);
  }
}

Vec3 RigidBody::AngularVelocity() const {
  return body_ ? bt::ToVec(body_->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (body_ && !isKinematic_) {
    body_->setAngularVelocity(bt::ToBt(w));
    if (w != Vec3(0.0f)) body_->activate(true);
  }
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  const btVector3 f = bt::ToBt(force);
  body_->activate(true);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels it out: 3 m/s² on a 4 kg body applies 12 N.
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Writing the velocity directly bypasses the linear factor that Bullet's force calls apply,
      // so it is multiplied in here to keep frozen axes still.
      body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
      break;
  }
}

void RigidBody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(GetNode()->GetTransform().TransformDirection(localForce), mode);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  const btVector3 t = bt::ToBt(torque);
  body_->activate(true);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // An angular acceleration regardless of the inertia: scale by the inertia tensor.
      body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  // The lever arm starts at the centre of mass: a force (0, 10, 0) applied 2 m along +x gives the
  // torque (0, 0, 20).
  const btVector3 rel = bt::ToBt(worldPoint) - body_->getCenterOfMassPosition();
  AddForce(force, mode);
  AddTorque(bt::ToVec(rel.cross(bt::ToBt(force))),
            mode == ForceMode::VelocityChange ? ForceMode::Impulse : mode);
}

// Stored until PoseSync::ApplyMoves runs in the next step, so a later call before then replaces
// the target. If only position or rotation is given, the other comes from the body's current pose.
void RigidBody::MovePosition(const Vec3& p) {
  hasMovePosition_ = true;
  movePosition_ = p;
}

void RigidBody::MoveRotation(const Quat& q) {
  hasMoveRotation_ = true;
  moveRotation_ = glm::normalize(q);
}

Vec3 RigidBody::Position() const {
  // Reads the node, so a pending MovePosition shows only after the step has written the pose back.
  return GetNode()->GetTransform().Position();
}
Quat RigidBody::Rotation() const {
  return GetNode()->GetTransform().Rotation();
}

bool RigidBody::IsSleeping() const {
  return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
  if (!body_ || isKinematic_) return;
  // Clearing both velocities first keeps the body from resuming its old motion when it wakes.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (body_) body_->activate(true);
}

void RigidBody::OnEnable() {
  GetScene().GetOrAddSystem<PhysicsWorld>().Register(*this);
}

void RigidBody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void RigidBody::OnDestroy() {
  if (world_) world_->Unregister(*this);
}

}  // namespace engine
