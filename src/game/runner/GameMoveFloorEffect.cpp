/*
 * Adds a drift to a runner's motor on entry and cancels it on exit with the opposite amount.
 */
#include "game/runner/GameMoveFloorEffect.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/RunnerMotor.h"

void GameMoveFloorEffect::Start() {
  if (!ChangeMat) return;
  if (auto* r = GetNode()->GetComponent<engine::MeshRenderer>()) r->GetMaterial().SetFloat("_Speed", Speed);
}

void GameMoveFloorEffect::Effect(RunnerMotor& col) {
  col.SetAddSpeed(Dir.x * Speed, Dir.y * Speed);
}

// The amount is computed afresh, so Speed and Dir must not change while a runner is inside: Dir
// (0, 1) at Speed 4 adds (0, 4) and later (0, -4).
void GameMoveFloorEffect::ResetEffect(RunnerMotor& col) {
  col.SetAddSpeed(-Dir.x * Speed, -Dir.y * Speed);
}

void GameMoveFloorEffect::VisitFields(engine::FieldVisitor& v) {
  GameEffectBase::VisitFields(v);
  v.Visit("Speed", Speed);
  v.Visit("Dir", Dir);
  v.Visit("ChangeMat", ChangeMat);
}
