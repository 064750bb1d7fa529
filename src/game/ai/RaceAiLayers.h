#pragma once
// RaceAiLayers: the collision layers the race AI reads the course by, as masks, and its ray cast that never
// counts the casting runner itself (probes start inside the runner's own capsule).
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Node;
class PhysicsWorld;
}  // namespace engine

class RaceAiLayers {
 public:
  int woodLayer = -1;
  int ladderLayer = -1;
  uint32_t wood = 0;
  uint32_t ladder = 0;
  uint32_t staticDoor = 0;
  uint32_t falseWall = 0;
  uint32_t ignore2 = 0;
  uint32_t floor = 0;
  uint32_t gear = 0;
  uint32_t ballGear = 0;
  /// Every layer but "Ignore2" and the ignore-ray-cast layer 2.
  uint32_t notIgnore2 = 0;
  /// Every layer but "Default" and layer 2.
  uint32_t notDefault = 0;
  /// What blocks a runner's way: every layer but "Ignore2", "Wood", "Ladder" and layer 2.
  uint32_t blocking = 0;

  /// The masks from the project's layer table, built on first use (the app loads the table at start-up,
  /// before any runner exists). A missing layer name throws (it names it).
  static const RaceAiLayers& Get();

  /// Nearest hit of the ray (direction need not be normalised; length in metres) on `mask`, skipping `self`
  /// and its children. Fills `hit` and returns true when something was hit; hit.node is never null then.
  static bool Cast(engine::PhysicsWorld& world, const engine::Node* self, const engine::Vec3& origin,
                   const engine::Vec3& direction, float length, uint32_t mask, engine::RaycastHit& hit,
                   engine::QueryTriggerInteraction triggers);
};
