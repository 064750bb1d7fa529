#pragma once
// GameGridHide: a floor tile that gives way under the player. When the human runner (tag "Main") enters
// its trigger, Second seconds later this node and its parent are deactivated; computer runners do not set
// it off. The tile does not come back.
#include "engine/core/Sequence.h"
#include "game/core/MonoBase.h"

class GameGridHide : public MonoBase {
 public:
  float Second = 1.0f;  // seconds between the step and the fall

  void VisitFields(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Sequence HideLater();
};
