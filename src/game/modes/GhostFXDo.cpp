/*
 * Start() picks the first direction and Leg() tweens the local height, its completion callback
 * reversing the direction and starting the next leg until OnDestroy() kills the node's tweens,
 * since that callback captures `this`.
 */
#include "game/modes/GhostFXDo.h"

#include "engine/core/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

void GhostFXDo::Start() {
  direction_ = FirstDirection();
  Leg();
}

void GhostFXDo::Leg() {
  const float to = GetTransform().LocalPosition().y + direction_ * LegLength();
  engine::Tweens::LocalMoveY(GetNode(), to, kLegSeconds).SetEase(engine::Ease::InOutBack).OnComplete([this] {
    direction_ = -direction_;
    Leg();
  });
}

void GhostFXDo::OnDestroy() {
  MonoBase::OnDestroy();
  engine::Tweens::Kill(GetNode());
}
