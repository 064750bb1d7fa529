#pragma once
// RaycastHit: one result of a ray cast, line cast or sphere cast.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Node;
class RigidBody;

/// Whether a query reports trigger colliders: as the project settings say, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// Every layer except the ignore-ray-cast layer (2).
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
  /// World-space impact point (metres) and the surface normal there (unit length).
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  /// Distance from the ray's origin to the point (metres).
  float distance = 0.0f;
  /// What was hit: the collider, its node and its body (nullptr for static colliders). Valid until the end of
  /// the frame; keep Handles beyond.
  Collider* collider = nullptr;
  Node* node = nullptr;
  RigidBody* rigidBody = nullptr;
};

}  // namespace engine
