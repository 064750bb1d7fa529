/*
 * Dresses the figure before starting the win animation, because showing a look is what sets the
 * animator.
 */
#include "game/ui/shop/MainUiAnimator.h"

#include "engine/core/FieldVisitor.h"
#include "game/runner/GameRoleAnimation.h"

void MainUiAnimator::VisitFields(engine::FieldVisitor& v) {
  MenuRunnerBase::VisitFields(v);
  v.Visit("a", a);
}

void MainUiAnimator::Start() {
  RandomSkin();
  if (GameRoleAnimation* anim = Animation()) anim->Win();
}
