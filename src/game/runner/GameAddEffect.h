#pragma once
// GameAddEffect: the trigger volume of a surface. A runner entering it gets its EffectScript's Effect, a
// runner leaving it the ResetEffect, on the runner's motor: runners tagged "Main" (the player) or "Ai" (a
// computer runner) whose controller owns one. Other tags are ignored.
#include "engine/core/Object.h"
#include "game/core/MonoBase.h"
#include "game/runner/GameEffectBase.h"

class GameAddEffect : public MonoBase {
 public:
  engine::Handle<GameEffectBase> EffectScript;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Apply(engine::Collider& other, bool enter);
};
