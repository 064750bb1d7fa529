/*
 * Builds one endless out-and-back tween sequence when the component starts and kills it when the
 * component is destroyed.
 */
#include "game/obstacles/GameProtuberanceItem.h"

#include "engine/core/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/obstacles/ObstacleTween.h"

void GameProtuberanceItem::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Time", Time);
  v.Visit("Interval", Interval);
  v.Visit("Dir", Dir);
  v.Visit("Distance", Distance);
  v.Visit("Delay", Delay);
}

void GameProtuberanceItem::Start() {
  engine::Node* node = GetNode();
  // Both targets derive from this single reading, so repeated cycles do not drift.
  const engine::Vec3 origin = node->GetTransform().LocalPosition();
  _sequence = engine::Tweens::NewSequence(GetScene());
  // Delay sits inside the loop and recurs: Delay 2, Time 1 and Interval 1 make a 6 s cycle with 3
  // s at rest between pops.
  _sequence.AppendInterval(Delay)
      .Append(ObstacleTween::LocalMove(node, origin + Dir * Distance, Time))
      .AppendInterval(Interval)
      .Append(ObstacleTween::LocalMove(node, origin, Time))
      .AppendInterval(Interval)
      .SetLoops(-1)
      .SetLink(node);
}

void GameProtuberanceItem::OnDestroy() {
  _sequence.Kill();
  engine::Tweens::Kill(GetNode());
  MonoBase::OnDestroy();
}
