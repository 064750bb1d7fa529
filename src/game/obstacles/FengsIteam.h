#pragma once
// FengsIteam: a bar rotating about its local x axis at Rotatespeed degrees per second that shoves anything
// it hits (ghosts excepted) with an impulse of 10 N·s towards world −x.
#include "engine/core/Behaviour.h"
#include "game/obstacles/ObstacleMover.h"

class FengsIteam : public ObstacleMover<engine::Behaviour> {
 public:
  float Rotatespeed = 0.0f;  // degrees per second

  void VisitFields(engine::FieldVisitor& v) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  void Tick(float dt) override;
};
