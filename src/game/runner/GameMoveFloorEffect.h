#pragma once
// GameMoveFloorEffect: a conveyor floor. A runner in it drifts by Dir x Speed metres per second (Dir.x
// along world X, Dir.y along world -Z), in control or not, until it leaves; overlapping conveyors add up.
// With ChangeMat the floor's own material scrolls its texture at Speed ("_Speed").
#include "engine/core/Math.h"
#include "game/runner/GameEffectBase.h"

class GameMoveFloorEffect : public GameEffectBase {
 public:
  float Speed = 0.0f;
  engine::Vec2 Dir{0.0f};
  bool ChangeMat = false;

  using GameEffectBase::Effect;
  using GameEffectBase::ResetEffect;
  void Effect(RunnerMotor& col) override;
  void ResetEffect(RunnerMotor& col) override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
