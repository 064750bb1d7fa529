/*
 * Chooses the angles of one turn from the flags, then plays that turn and a rest as an endless
 * tween sequence, which is killed on destruction.
 */
#include "game/obstacles/GameRotateViewr.h"

#include "engine/core/FieldVisitor.h"
#include "engine/tween/Tweens.h"

void GameRotateViewr::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Time", Time);
  v.Visit("Interval", Interval);
  v.Visit("RotateZ", RotateZ);
  v.Visit("RotateX", RotateX);
  v.Visit("RotateY", RotateY);
  v.Visit("Direction", Direction);
}

// RotateY overrides RotateX, which overrides RotateZ; with no flag set the turn is about y.
// RotateZ alone with Direction -1 gives (0, 0, -360).
engine::Vec3 GameRotateViewr::TurnAngles(float worldZ) const {
  const float turn = static_cast<float>(Direction) * 360.0f;
  engine::Vec3 t = RotateX   ? engine::Vec3(turn, 0, worldZ)
                   : RotateZ ? engine::Vec3(0, 0, turn)
                             : engine::Vec3(0, turn, worldZ);
  if (RotateY) t = engine::Vec3(0, 0, turn);
  return t;
}

void GameRotateViewr::Start() {
  engine::Node* node = GetNode();
  // World z is read only here, so every loop repeats the same angles.
  const engine::Vec3 turn = TurnAngles(node->GetTransform().EulerAngles().z);
  _sq = engine::Tweens::NewSequence(GetScene());
  _sq.Append(engine::Tweens::RotateBy(node, turn, Time, engine::Space::Self).SetEase(engine::Ease::Linear))
      .AppendInterval(Interval)
      .SetLoops(-1, engine::LoopType::Incremental)
      .SetLink(node);
}

void GameRotateViewr::OnDestroy() {
  _sq.Kill();
  MonoBase::OnDestroy();
}
