#pragma once
// What a Bullet collision object stands for; its user pointer points here. Internal to the physics layer.
namespace engine {

class Collider;
class RigidBody;

struct PhysicsObjectInfo {
  /// Set for a collider's own object (a static collider or a trigger); null for a body's object.
  Collider* collider = nullptr;
  /// The body of the object: the body itself, or the body a trigger rides on (null for static colliders).
  RigidBody* body = nullptr;
  int layer = 0;
  bool trigger = false;
  /// A non-kinematic body: only pairs with at least one of these produce collisions.
  bool dynamic = false;
};

}  // namespace engine
