/*
 * Ties a collider to its physics world and supplies what the shapes share: change marking, the
 * world pose and box triangles. The world pointer steers most of it: while it is null, setters
 * just store their value and leaving does nothing.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Defined here, like the destructor, because the unique_ptr members need Bullet's complete types.
Collider::Collider() = default;

Collider::~Collider() {
  // Normally gone already through OnDisable; a collider deleted without its hooks must not leave a dangling
  // object in the world.
  if (world_) world_->Unregister(*this);
}

void Collider::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("center", center_);
  v.Visit("isTrigger", isTrigger_);
  v.Visit("friction", friction_);
  v.Visit("bounciness", bounciness_);
  // Derived classes visit their own fields after this call, so the mark may only queue the
  // collider; its new shape values are not all in place yet.
  MarkChanged();
}

void Collider::MarkChanged() {
  // The dirty flag keeps several changes in a row from listing the collider twice.
  if (world_ && !dirty_) world_->MarkChanged(*this);
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  MarkChanged();
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  MarkChanged();
}

void Collider::SetFriction(float friction) {
  friction_ = friction;
  MarkChanged();
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  MarkChanged();
}

Vec3 Collider::AbsScale() const {
  return glm::abs(GetNode()->GetTransform().LossyScale());
}

Vec3 Collider::WorldCenter() const {
  const Transform& t = GetNode()->GetTransform();
  // The signed scale is used here, unlike for dimensions, so mirroring moves the centre too:
  // center (1, 0, 0) with scale (-2, 1, 1) gives an offset of (-2, 0, 0) before rotation.
  return t.Position() + t.Rotation() * (center_ * t.LossyScale());
}

Quat Collider::WorldRotation() const {
  return GetNode()->GetTransform().Rotation();
}

void Collider::AppendBoxTriangles(const Vec3& h, std::vector<Vec3>& vertices,
                                  std::vector<int>& indices) const {
  const Vec3 c = WorldCenter();
  const Quat q = WorldRotation();
  // Taken before the corners are added, so the indices stay right when the list already holds
  // other colliders' vertices.
  const int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (+x, -y, +z). The face table
    // depends on this numbering.
    const Vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    vertices.push_back(c + q * corner);
  }
  // Two triangles per face, wound counter-clockwise seen from outside (y up is the walkable side).
  static constexpr int kFaces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4},
                                        {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
  for (const auto& f : kFaces)
    for (int k : f) indices.push_back(base + k);
}

void Collider::OnEnable() {
  GetScene().GetOrAddSystem<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->Unregister(*this);
  // Uses GetSystem so that destroying a collider does not create a physics world.
  if (auto* world = GetScene().GetSystem<PhysicsWorld>()) world->Forget(*this);
}

}  // namespace engine
