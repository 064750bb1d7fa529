#pragma once
// Rotatingcircle: spins about its local y axis at `speed` degrees per second (see ObstacleMover for how a
// kinematic body is swept instead).
#include "engine/core/Behaviour.h"
#include "game/obstacles/ObstacleMover.h"

class Rotatingcircle : public ObstacleMover<engine::Behaviour> {
 public:
  float speed = 0.0f;  // degrees per second

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Tick(float dt) override;
};
