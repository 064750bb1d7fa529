#pragma once
// ROtate: a drum rotating about its local x axis at `speed` degrees per second that, at every physics step
// of contact, pushes what touches it (ghosts excepted) towards world −z, the course's forward direction,
// with an impulse of power × step N·s (a steady force of `power` newtons).
#include "engine/core/Behaviour.h"
#include "game/obstacles/ObstacleMover.h"

class ROtate : public ObstacleMover<engine::Behaviour> {
 public:
  float speed = 0.0f;  // degrees per second
  float power = 0.0f;  // newtons

  void VisitFields(engine::FieldVisitor& v) override;
  void OnCollisionStay(const engine::Collision& collision) override;

 protected:
  void Tick(float dt) override;
};
