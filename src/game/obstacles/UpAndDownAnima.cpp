/*
 * Builds one tween sequence in Start that lifts the node and lowers it again, then leaves the
 * motion to the tween engine; OnDestroy kills the sequence.
 */
#include "game/obstacles/UpAndDownAnima.h"

#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/obstacles/ObstacleTween.h"

void UpAndDownAnima::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("YMoveSize", YMoveSize);
  v.Visit("Time", Time);
  v.Visit("Interval", Interval);
  v.Visit("Loop", Loop);
  v.Visit("EaseType", EaseType);
}

void UpAndDownAnima::Start() {
  engine::Node* node = GetNode();
  engine::Ease ease = engine::Ease::Linear;
  try {
    // An index that is not an ease throws, and ease then keeps the Linear set above.
    ease = engine::EaseFromIndex(EaseType);
  } catch (const std::invalid_argument& e) {
    engine::Log::Error("UpAndDownAnima on {}: EaseType {}: {}; bobbing linearly", node->Path(), EaseType,
                       e.what());
  }
  // Both moves aim at absolute heights based on this one reading, so repeated loops do not drift:
  // from 2 with YMoveSize 3 the node goes to 5 and back to 2.
  _originY = node->GetTransform().Position().y;
  _sequence = engine::Tweens::NewSequence(GetScene());
  _sequence.AppendInterval(Interval)
      .Append(ObstacleTween::MoveY(node, _originY + YMoveSize, Time).SetEase(ease))
      .AppendInterval(Interval)
      .Append(ObstacleTween::MoveY(node, _originY, Time).SetEase(ease))
      .SetLoops(Loop ? -1 : 1)
      .SetLink(node);
}

void UpAndDownAnima::OnDestroy() {
  _sequence.Kill();
  MonoBase::OnDestroy();
}
