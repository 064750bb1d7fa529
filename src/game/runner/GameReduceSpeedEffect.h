#pragma once
// GameReduceSpeedEffect: a slow zone. Entering multiplies the player's run speed by SpeedScale (below 1
// slows); leaving restores the speed of the last position reset, so overlapping zones never stack on exit.
#include "game/runner/GameEffectBase.h"

class GameReduceSpeedEffect : public GameEffectBase {
 public:
  float SpeedScale = 1.0f;

  using GameEffectBase::Effect;
  using GameEffectBase::ResetEffect;
  void Effect(GameRoleContorll& col) override;
  void ResetEffect(GameRoleContorll& col) override;
  void Effect(GameAiFool& col) override;
  void ResetEffect(GameAiFool& col) override;
  void VisitFields(engine::FieldVisitor& v) override;
};
