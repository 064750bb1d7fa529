/*
 * Passes a runner's state to its animator as two floats and a set of named triggers. The animator
 * is looked up on each call, so a switched one is used from the next call on, but values sent
 * earlier are not repeated to it.
 */
#include "game/runner/GameRoleAnimation.h"

#include "engine/core/FieldVisitor.h"

void GameRoleAnimation::SetSpeed(float s) {
  if (auto* a = RoleAnimator.Get()) a->SetFloat("Speed", s);
}

void GameRoleAnimation::SetControlTime(float c) {
  if (auto* a = RoleAnimator.Get()) a->SetFloat("ControlTime", c);
}

void GameRoleAnimation::Trigger(const char* name) {
  if (auto* a = RoleAnimator.Get()) a->SetTrigger(name);
}

void GameRoleAnimation::Jump() {
  Trigger("Jump");
}
void GameRoleAnimation::SetTumble() {
  Trigger("Tumble");
}
void GameRoleAnimation::StopCollided() {
  Trigger("StopCollide");
}
void GameRoleAnimation::Win() {
  Trigger("Win");
}
void GameRoleAnimation::Fail() {
  Trigger("Fail");
}
void GameRoleAnimation::PlayStart() {
  Trigger("Start");
}
// Fires "Falling"; the separate trigger "Fail" belongs to Fail().
void GameRoleAnimation::SetFailing() {
  Trigger("Falling");
}

void GameRoleAnimation::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("RoleAnimator", RoleAnimator);
}
