#pragma once
// From a Bullet collision object back to our components. Internal to the physics layer.
#include <btBulletCollisionCommon.h>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsObjectInfo.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

inline const PhysicsObjectInfo* InfoOf(const btCollisionObject* o) {
  return o ? static_cast<const PhysicsObjectInfo*>(o->getUserPointer()) : nullptr;
}

/// The collider behind a hit on an object; `child` is the compound child index Bullet reports.
inline Collider* ColliderOf(const PhysicsObjectInfo* info, int child) {
  if (!info) return nullptr;
  if (info->collider) return info->collider;
  if (!info->body) return nullptr;
  const auto& list = info->body->Colliders();
  if (list.empty()) return nullptr;
  if (list.size() == 1) return list[0];
  if (child >= 0 && static_cast<size_t>(child) < list.size()) return list[static_cast<size_t>(child)];
  return nullptr;
}

inline int LayerOf(const Collider& c) {
  return c.GetNode()->Layer();
}

}  // namespace engine::physics_detail
