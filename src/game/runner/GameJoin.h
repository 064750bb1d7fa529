#pragma once
// GameJoin: a platform that carries the player. While the player's runner ("Main") is in its trigger it is
// parented under Child (or the platform itself), so it moves with the platform; on leaving it goes back
// under Parent. At creation the platform's x scale moves into its children and its box collider, and the
// platform itself gets unit scale, so a runner parented to it is never distorted.
#include "engine/core/Object.h"
#include "game/core/MonoBase.h"

namespace engine {
class Node;
}

class GameJoin : public MonoBase {
 public:
  engine::Handle<engine::Node> Parent;
  engine::Handle<engine::Node> Child;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};
