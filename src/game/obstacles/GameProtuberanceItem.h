#pragma once
// GameProtuberanceItem: a block that pops out of its rest place by Dir × Distance and goes back, forever:
// wait Delay, out over Time, wait Interval, back over Time, wait Interval. Metres and seconds; Dir is in the
// parent's space (local positions).
#include "engine/core/Math.h"
#include "engine/tween/TweenSequenceHandle.h"
#include "game/core/MonoBase.h"

class GameProtuberanceItem : public MonoBase {
 public:
  float Time = 1.0f;
  float Interval = 1.0f;
  engine::Vec3 Dir{0.0f};
  float Distance = 0.0f;
  float Delay = 0.0f;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::TweenSequenceHandle _sequence;
};
