#pragma once
// GameReduceSpeedEffect: a slow zone. Entering multiplies the runner's run speed by SpeedScale (below 1
// slows); leaving restores the runner's reset speed (the player's: the speed of its last position reset; a
// computer runner's: 10), so overlapping zones never stack on exit.
#include "game/runner/GameEffectBase.h"

class GameReduceSpeedEffect : public GameEffectBase {
 public:
  float SpeedScale = 1.0f;

  using GameEffectBase::Effect;
  using GameEffectBase::ResetEffect;
  void Effect(RunnerMotor& col) override;
  void ResetEffect(RunnerMotor& col) override;
  void VisitFields(engine::FieldVisitor& v) override;
};
