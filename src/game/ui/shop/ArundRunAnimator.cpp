/*
 * Sends a menu runner back and forth between two points, changing its looks at each end.
 * animitormove runs to `point2` and _animitormove back to `point1`; each leg's completion starts
 * the other, so the loop needs no Update. `_leg` holds the current tween, which is paused, resumed
 * and killed along with the component.
 */
#include "game/ui/shop/ArundRunAnimator.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/ui/shop/moveui.h"

void ArundRunAnimator::VisitFields(engine::FieldVisitor& v) {
  MenuRunnerBase::VisitFields(v);
  v.Visit("child", child);
  v.Visit("point1", point1);
  v.Visit("point2", point2);
  v.Visit("a", a);
}

void ArundRunAnimator::Start() {
  RandomSkin();
  animitormove();
  if (GameRoleAnimation* anim = Animation()) anim->SetSpeed(1);
  if (engine::Node* c = child.Get())
    if (auto* anim = c->GetComponent<GameRoleAnimation>()) anim->SetSpeed(1);
}

void ArundRunAnimator::OnDestroy() {
  MenuRunnerBase::OnDestroy();
  _leg.Kill();
}

void ArundRunAnimator::NewLooks() {
  if (engine::Node* c = child.Get()) {
    if (auto* companion = c->GetComponent<moveui>()) companion->RandomSkin();
    if (auto* anim = c->GetComponent<GameRoleAnimation>()) anim->SetSpeed(1);
  }
  RandomSkin();
}

void ArundRunAnimator::OnEnable() {
  MenuRunnerBase::OnEnable();
  _leg.Play();
}

void ArundRunAnimator::OnDisable() {
  MenuRunnerBase::OnDisable();
  _leg.Pause();
}

void ArundRunAnimator::Leg(float yaw, const engine::Handle<engine::Node>& to,
                           void (ArundRunAnimator::*next)()) {
  engine::Node* target = to.Get();
  // A missing target ends the loop here: no tween is made, so no completion starts another leg.
  if (!target) return;
  GetTransform().SetEulerAngles(engine::Vec3(0, yaw, 0));
  const engine::Handle<ArundRunAnimator> self(this);
  _leg = engine::Tweens::Move(GetNode(), target->GetTransform().Position(), LegSeconds)
             .SetEase(engine::Ease::Linear)
             .OnComplete([self, next] {
               // The handle guards against a runner destroyed before completion. Looks change
               // first, then `next` turns the runner and replaces `_leg`.
               if (ArundRunAnimator* r = self.Get()) {
                 r->NewLooks();
                 (r->*next)();
               }
             });
}

void ArundRunAnimator::animitormove() {
  Leg(90.0f, point2, &ArundRunAnimator::_animitormove);
}
void ArundRunAnimator::_animitormove() {
  Leg(-90.0f, point1, &ArundRunAnimator::animitormove);
}
