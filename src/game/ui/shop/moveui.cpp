/*
 * Starts a menu figure at animation speed 1 in a random look, and zeroes its local rotation in
 * AfterShow.
 */
#include "game/ui/shop/moveui.h"

#include "engine/core/FieldVisitor.h"
#include "game/runner/GameRoleAnimation.h"

void moveui::VisitFields(engine::FieldVisitor& v) {
  MenuRunnerBase::VisitFields(v);
  v.Visit("a", a);
}

void moveui::Start() {
  if (GameRoleAnimation* anim = Animation()) anim->SetSpeed(1);
  RandomSkin();
}

void moveui::AfterShow() {
  GetTransform().SetLocalEulerAngles(engine::Vec3(0));
}
