#pragma once
// GameDestroyBall: the life timer of a spawned ball or rock; when Time (seconds) has run out the node is
// deactivated and destroyed, or only deactivated when its spawner keeps it for the next spawn (Keep).
#include "engine/core/Behaviour.h"

class GameDestroyBall : public engine::Behaviour {
 public:
  float Time = 0.0f;  // seconds of life left
  bool Keep = false;  // set by SpawnPool, not level data

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};
