#include "game/runner/GameReduceSpeedEffect.h"

#include "engine/core/FieldVisitor.h"
#include "game/runner/GameRoleContorll.h"

void GameReduceSpeedEffect::Effect(GameRoleContorll& col) { col.Speed *= SpeedScale; }

void GameReduceSpeedEffect::ResetEffect(GameRoleContorll& col) { col.Speed = col._defaultSpeed; }

void GameReduceSpeedEffect::VisitFields(engine::FieldVisitor& v) {
  GameEffectBase::VisitFields(v);
  v.Visit("SpeedScale", SpeedScale);
}
