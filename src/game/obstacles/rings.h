#pragma once
// rings: a ring that, by Choice, swings about its local z axis (1) or x axis (2) between −angle and +angle
// degrees at swingspeed degrees per second (starting at initialposition), or shuttles movedistance metres
// down (3) or towards world −x (4) and back at movespeed metres per second, pausing delaytime seconds at
// each end. Any other Choice does nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/obstacles/ObstacleMover.h"

class rings : public ObstacleMover<engine::Behaviour> {
 public:
  int Choice = 1;  // 1..4
  float swingspeed = 0.0f;
  float initialposition = 0.0f;
  float angle = 0.0f;
  float sum = 0.0f;
  float movedistance = 0.0f;
  float movespeed = 0.0f;
  float delaytime = 0.0f;
  float time = 0.0f;
  engine::Vec3 startpos{0.0f};

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Tick(float dt) override;

 private:
  void Swing(int axis, float dt);
  void Shuttle(int axis, float sign, float dt);
};
