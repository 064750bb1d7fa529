#pragma once
// UpAndDownAnima: bobs its node YMoveSize metres up from its starting world height and back: wait Interval,
// up over Time, wait Interval, down over Time; forever with Loop, else once. EaseType is an engine::Ease
// value (0: the tween default); an unknown value is logged as an error naming the node, and the bob
// is linear then.
#include "engine/tween/TweenSequenceHandle.h"
#include "game/core/MonoBase.h"

class UpAndDownAnima : public MonoBase {
 public:
  float YMoveSize = 0.0f;
  float Time = 0.0f;
  float Interval = 0.0f;
  bool Loop = true;
  int EaseType = 0;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  float _originY = 0.0f;
  engine::TweenSequenceHandle _sequence;
};
