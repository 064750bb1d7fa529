#pragma once
// Collider: the base of BoxCollider, SphereCollider, CapsuleCollider and MeshCollider. A collider belongs to
// the nearest enabled RigidBody on its node or an ancestor; without one it is static. A trigger collider
// never pushes: it reports OnTriggerEnter/Stay/Exit instead of collisions.
//
// Lifecycle: the collider joins the scene's PhysicsWorld in OnEnable and leaves it in OnDisable (so a
// disabled collider or an inactive node is out of the world); leaving produces exit events for its pairs.
// Run-time changes go through the setters, which hand the collider to its world's dirty list: the next
// physics step rebuilds what changed (static colliders included), and the world never looks at colliders
// nobody touched. Values set right after AddComponent are seen by the next query already. A change of the
// node's layer marks the collider too. Sizes are in the node's local space: the node's scale multiplies them.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsObjectInfo.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // Template fields.
  /// Centre of the shape in the node's local space (metres, before the node's scale).
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Friction coefficient (0..1, combined by product) and bounciness (0..1).
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// The template loader and the console write through here: the collider counts as changed afterwards.
  void VisitFields(FieldVisitor& visitor) override;

  /// The body this collider moves with, or nullptr (static, or not in a world).
  RigidBody* AttachedRigidBody() const { return body_; }
  /// True while the collider is part of a physics world.
  bool InWorld() const { return world_ != nullptr; }

  // Shape interface of the physics layer.
  using ShapeKey = std::array<float, 16>;
  /// A new Bullet shape centred on the origin, with the dimensions multiplied by `scale` (absolute values).
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
  /// The parameters whose change needs a new shape (besides the centre, scale and trigger flag).
  virtual ShapeKey ShapeParams() const = 0;
  /// Appends the collider's surface as world-space triangles (the navigation mesh is built from them).
  virtual void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;
  /// World-space pose of the shape's centre (node pose, then `center` scaled by the node's scale).
  Vec3 WorldCenter() const;
  Quat WorldRotation() const;

 protected:
  /// Appends a box with these half extents (metres, scale applied) around WorldCenter(), in world space.
  void AppendBoxTriangles(const Vec3& halfExtents, std::vector<Vec3>& vertices,
                          std::vector<int>& indices) const;
  /// Absolute value of the node's world scale.
  Vec3 AbsScale() const;
  /// Every setter ends here: a collider in a world joins its dirty list (once until the next step).
  void MarkChanged();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLayerChanged() override { MarkChanged(); }

 private:
  friend class PhysicsWorld;
  friend class PhysicsMirror;
  friend class PoseSync;
  friend class ContactEvents;
  PhysicsWorld* world_ = nullptr;
  RigidBody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own object (static or trigger); null inside a body's shape
  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  PhysicsObjectInfo info_;
  bool dirty_ = false;  // listed in the world's dirty colliders
  uint64_t seenVersion_ = 0;
  ShapeKey shapeKey_{};
  Vec3 shapeCenter_{0.0f};
  Vec3 shapeScale_{1.0f};
  bool shapeTrigger_ = false;
  float appliedFriction_ = 0.6f;
  float appliedBounciness_ = 0.0f;
  Vec3 localPos_{0.0f};  // pose of the shape inside its body (when part of a body's shape)
  Quat localRot_{1, 0, 0, 0};
};

}  // namespace engine
