#pragma once
// Pianokeys: a key that rocks about its local x axis between −angle and +angle degrees at `speed` degrees
// per second, starting from the local x angle `start`.
#include "engine/core/Behaviour.h"
#include "game/obstacles/ObstacleMover.h"

class Pianokeys : public ObstacleMover<engine::Behaviour> {
 public:
  float angle = 0.0f;  // degrees, the rocking bound
  float speed = 0.0f;  // degrees per second; its sign flips at each bound
  float start = 0.0f;  // degrees

  void VisitFields(engine::FieldVisitor& v) override;
  float SumAngle() const { return _sumangel; }

 protected:
  void Start() override;
  void Tick(float dt) override;

 private:
  float _sumangel = 0.0f;
};
