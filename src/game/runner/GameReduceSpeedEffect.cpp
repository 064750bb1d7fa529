/*
 * Scales a runner's speed on entry and has its motor reset it on exit, so no record of the applied
 * scale is needed.
 */
#include "game/runner/GameReduceSpeedEffect.h"

#include "engine/core/FieldVisitor.h"
#include "game/runner/RunnerMotor.h"

void GameReduceSpeedEffect::Effect(RunnerMotor& col) {
  col.ChangeSpeed(SpeedScale);
}

void GameReduceSpeedEffect::ResetEffect(RunnerMotor& col) {
  col.ResetSpeed();
}

void GameReduceSpeedEffect::VisitFields(engine::FieldVisitor& v) {
  GameEffectBase::VisitFields(v);
  v.Visit("SpeedScale", SpeedScale);
}
