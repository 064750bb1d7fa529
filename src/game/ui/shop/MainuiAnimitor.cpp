/*
 * Keeps a figure running to and fro without end. animitormove and _animitormove each start one leg
 * through Leg and name the other as its successor, which the tween's completion calls after a
 * change of look. _leg is the running tween, paused, resumed and killed along with the component.
 */
#include "game/ui/shop/MainuiAnimitor.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/runner/GameRoleAnimation.h"

void MainuiAnimitor::VisitFields(engine::FieldVisitor& v) {
  MenuRunnerBase::VisitFields(v);
  v.Visit("point1", point1);
  v.Visit("point2", point2);
}

void MainuiAnimitor::Start() {
  RandomSkin();
  animitormove();
  if (GameRoleAnimation* anim = Animation()) anim->SetSpeed(1);
}

void MainuiAnimitor::OnDestroy() {
  MenuRunnerBase::OnDestroy();
  _leg.Kill();
}

void MainuiAnimitor::OnEnable() {
  MenuRunnerBase::OnEnable();
  _leg.Play();
}

void MainuiAnimitor::OnDisable() {
  MenuRunnerBase::OnDisable();
  _leg.Pause();
}

void MainuiAnimitor::Leg(float yaw, const engine::Handle<engine::Node>& to, void (MainuiAnimitor::*next)()) {
  engine::Node* target = to.Get();
  // Without a target no tween starts, so no completion follows and the run ends here.
  if (!target) return;
  GetTransform().SetEulerAngles(engine::Vec3(0, yaw, 0));
  const engine::Handle<MainuiAnimitor> self(this);
  // The time is fixed, so the distance sets the pace: 20 units take 10 s at 2 units per second.
  _leg = engine::Tweens::Move(GetNode(), target->GetTransform().Position(), LegSeconds)
             .SetEase(engine::Ease::Linear)
             .OnComplete([self, next] {
               if (MainuiAnimitor* m = self.Get()) {
                 m->RandomSkin();
                 (m->*next)();
               }
             });
}

void MainuiAnimitor::animitormove() {
  Leg(-90.0f, point1, &MainuiAnimitor::_animitormove);
}
void MainuiAnimitor::_animitormove() {
  Leg(90.0f, point2, &MainuiAnimitor::animitormove);
}
