/*
 * Resolves the race AI's layer names into bit masks and casts rays with them. Get builds the table
 * on its first call and returns that same constant object afterwards, so later changes to the
 * layer table do not reach it.
 */
#include "game/ai/RaceAiLayers.h"

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

RaceAiLayers Build() {
  auto bit = [](const char* name) { return 1u << engine::Layers::Require(name); };
  RaceAiLayers l;
  l.woodLayer = engine::Layers::Require("Wood");
  l.ladderLayer = engine::Layers::Require("Ladder");
  l.wood = bit("Wood");
  l.ladder = bit("Ladder");
  l.staticDoor = bit("StaticDoor");
  l.falseWall = bit("FalseWall");
  l.ignore2 = bit("Ignore2");
  l.floor = bit("Floor");
  l.gear = bit("Gear");
  l.ballGear = bit("BallGear");
  const uint32_t layer2 = 1u << engine::Layers::kIgnoreRaycast;
  // Inverting a union keeps every other bit, including layers added to the project later.
  l.notIgnore2 = ~(l.ignore2 | layer2);
  l.notDefault = ~(bit("Default") | layer2);
  l.blocking = ~(l.ignore2 | l.wood | l.ladder | layer2);
  return l;
}

}  // namespace

const RaceAiLayers& RaceAiLayers::Get() {
  static const RaceAiLayers layers = Build();
  return layers;
}

bool RaceAiLayers::Cast(engine::PhysicsWorld& world, const engine::Node* self, const engine::Vec3& origin,
                        const engine::Vec3& direction, float length, uint32_t mask, engine::RaycastHit& hit,
                        engine::QueryTriggerInteraction triggers) {
  // On false, hit may still hold data, so read it only after true.
  return world.Raycast(origin, direction, &hit, length, mask, triggers, self) && hit.node;
}
