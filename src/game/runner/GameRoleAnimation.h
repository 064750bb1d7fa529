#pragma once
// GameRoleAnimation: the thin layer over a runner model's animator that every runner (player and computer)
// drives. The parameter and trigger names are the contract with the runner models (see
// engine::AnimatorController::Runner): "Speed" (run speed, metres per second), "ControlTime" (seconds left
// without control; -1 once control is back) and the triggers "Jump", "Tumble", "StopCollide", "Win",
// "Fail", "Start", "Falling". Calls made while no animator is attached are dropped.
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "game/core/MonoBase.h"

class GameRoleAnimation : public MonoBase {
 public:
  /// The animator of the model shown; GameRoleShowCamera switches it when the look changes.
  engine::Handle<engine::Animator> RoleAnimator;

  void SetSpeed(float s);
  void SetControlTime(float c);
  void Jump();
  void SetTumble();
  void StopCollided();
  void Win();
  void Fail();
  void PlayStart();
  void SetFailing();

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Trigger(const char* name);
};
