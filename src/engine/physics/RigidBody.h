#pragma once
// RigidBody: makes its node (and the colliders on it and below it) move under physics. Dynamic bodies are
// moved by Bullet and their poses are written back to the node after every step; kinematic bodies follow
// their node (a transform write teleports them) or MovePosition/MoveRotation, which sweep them through the
// step so that bodies resting on them are carried along by friction.
//
// Units: kilograms, metres, seconds; angular velocity in radians per second. Run-time changes of mass,
// kinematic flag, gravity, constraints or drags go through the setters, which mark the body changed: the
// next step applies them (a change of the node's layer too), and bodies nobody touched are not looked at.
// Lifecycle: joins the scene's PhysicsWorld in OnEnable, leaves it in OnDisable (exit events follow).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsObjectInfo.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

/// Bits of RigidBody::constraints.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

/// Force: newtons, applied over the step. Acceleration: m/s², ignores mass. Impulse: N·s, applied now.
/// VelocityChange: m/s, applied now, ignores mass. (Torques likewise, in N·m, rad/s² , N·m·s, rad/s.)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // Template fields.
  /// Kilograms, > 0 (smaller values are raised to 1e-7).
  float Mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear and angular drag (1/s, >= 0): the velocity loses about drag × dt of itself per step.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  /// RigidbodyConstraints bits.
  int Constraints() const { return constraints_; }
  void SetConstraints(int constraints);
  void FreezeRotation(bool freeze) {
    SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
  }
  /// Metres per second: the fastest a contact may push this body out of an overlap (read at every step).
  float MaxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
  void SetMaxDepenetrationVelocity(float v) { maxDepenetrationVelocity_ = v; }

  /// The template loader and the console write through here: the body counts as changed afterwards.
  void VisitFields(FieldVisitor& visitor) override;

  // Velocities (m/s, rad/s). Setting them wakes the body.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  /// Forces and torques in world space. Ignored on kinematic bodies and outside a world.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  /// Kinematic bodies: sweep to this world pose during the next step (bodies on top are carried).
  /// Dynamic bodies: teleport there at the next step.
  void MovePosition(const Vec3& worldPosition);
  void MoveRotation(const Quat& worldRotation);
  /// The body's node pose (world).
  Vec3 Position() const;
  Quat Rotation() const;

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  /// True while part of a physics world.
  bool InWorld() const { return world_ != nullptr; }
  /// The solid colliders that make up the body's shape, in order.
  const std::vector<Collider*>& Colliders() const { return colliders_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLayerChanged() override { MarkChanged(); }

 private:
  /// Every setter ends here: a body in a world is looked at before the next step.
  void MarkChanged();

  friend class PhysicsWorld;
  friend class PhysicsMirror;
  friend class PoseSync;
  friend class ContactEvents;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = kFreezeNone;
  float maxDepenetrationVelocity_;
  bool dirty_ = false;  // counted in the world's changed bodies
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Collider*> colliders_;  // solid colliders forming the shape
  std::vector<Collider*> triggers_;   // trigger colliders riding on the body
  PhysicsObjectInfo info_;
  // The pose of the Bullet body relative to the node: the single collider's centre, or identity.
  Vec3 comPos_{0.0f};
  Quat comRot_{1, 0, 0, 0};
  bool shapeDirty_ = true;
  uint64_t seenVersion_ = 0;
  // Field values last pushed into Bullet.
  float appliedMass_ = -1.0f;
  float appliedDrag_ = -1.0f;
  float appliedAngularDrag_ = -1.0f;
  int appliedConstraints_ = -1;
  bool appliedGravity_ = false;
  bool appliedKinematic_ = false;
  // Pending kinematic moves.
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  bool movedThisStep_ = false;
  Vec3 movePosition_{0.0f};
  Quat moveRotation_{1, 0, 0, 0};
  // Velocities before a world exists, and the velocity before the last step.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  Vec3 preStepVelocity_{0.0f};
  Vec3 preStepPosition_{0.0f};
};

}  // namespace engine
