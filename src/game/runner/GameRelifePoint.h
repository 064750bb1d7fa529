#pragma once
// GameRelifePoint: a checkpoint across the course. The player passing it moves the player's respawn point
// to Point (and, with Force, the computer runners' shared one too); a computer runner passing it moves the
// computer runners' shared respawn point for all of them. The respawn band's half-width is half the
// checkpoint's local x scale (metres).
#include "engine/core/Object.h"
#include "game/core/MonoBase.h"

namespace engine {
class Node;
}

class GameRelifePoint : public MonoBase {
 public:
  engine::Handle<engine::Node> Point;
  bool Force = false;

  void OnTriggerEnter(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;
};
