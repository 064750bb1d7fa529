#pragma once
// Liftingring: a ring that goes `hight` metres down from its starting height and back up at `speed` metres
// per second, pausing `_time` seconds at each end (`time` counts the pause).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/obstacles/ObstacleMover.h"

class Liftingring : public ObstacleMover<engine::Behaviour> {
 public:
  float hight = 0.0f;  // metres
  float speed = 0.0f;  // metres per second, positive goes down first
  float _time = 0.0f;  // seconds of pause at each end
  float time = 0.0f;   // seconds paused so far
  engine::Vec3 Pos{0.0f};

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Tick(float dt) override;
};
