#include "game/runner/GameReduceSpeedEffect.h"

#include "engine/core/FieldVisitor.h"
#include "game/ai/GameAiFool.h"
#include "game/runner/GameRoleContorll.h"

void GameReduceSpeedEffect::Effect(GameRoleContorll& col) { col.Speed *= SpeedScale; }

void GameReduceSpeedEffect::ResetEffect(GameRoleContorll& col) { col.Speed = col._defaultSpeed; }

void GameReduceSpeedEffect::Effect(GameAiFool& col) { col.ChangeSpeed(SpeedScale); }

void GameReduceSpeedEffect::ResetEffect(GameAiFool& col) { col.ResetSpeed(); }

void GameReduceSpeedEffect::VisitFields(engine::FieldVisitor& v) {
  GameEffectBase::VisitFields(v);
  v.Visit("SpeedScale", SpeedScale);
}
