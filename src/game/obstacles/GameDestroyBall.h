#pragma once
// GameDestroyBall: the life timer of a spawned ball or rock; when Time (seconds) has run out the node is
// deactivated and destroyed.
#include "engine/core/Behaviour.h"

class GameDestroyBall : public engine::Behaviour {
 public:
  float Time = 0.0f;  // seconds of life left

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};
