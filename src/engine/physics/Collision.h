#pragma once
// Collision: the record a behaviour's OnCollisionEnter/Stay/Exit receives after a physics step. It is seen
// from the receiving side: `collider` is the other collider, the normals point from the other collider
// towards the receiver, and `impulse` is what the contact applied to the receiver in this step.
// The pointers are valid for the duration of the call only: keep Handles to hold on to anything.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Node;
class RigidBody;

/// One contact point of a collision, in world space (metres).
struct ContactPoint {
  Vec3 point{0.0f};
  /// Unit normal, pointing from the other collider towards the receiver.
  Vec3 normal{0.0f};
  /// Signed distance between the surfaces; negative while they overlap.
  float separation = 0.0f;
  /// Normal impulse of this point in the step (N·s).
  float impulse = 0.0f;
};

struct Collision {
  /// The other collider, its node and its rigid body (nullptr for a static collider).
  Collider* collider = nullptr;
  Node* node = nullptr;
  RigidBody* rigidBody = nullptr;
  /// The receiver's own collider of this contact pair.
  Collider* thisCollider = nullptr;
  /// Total impulse of the contact pair in the step (N·s): the sum of the points' normal impulses along their
  /// normals. Divided by the physics step it reads as a force in newtons. Zero in exit records.
  Vec3 impulse{0.0f};
  /// Velocity of the receiver relative to the other body before the step (m/s).
  Vec3 relativeVelocity{0.0f};
  /// Contact points (empty in exit records).
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
