#pragma once
// GameMoveItem: an obstacle that shows up at StartPos, slides to EndPos and vanishes, then waits and comes
// again, forever (after a first delay). Positions are local, in metres; times in seconds. With a kinematic
// rigid body the slide sweeps the body, so runners standing on it are carried.
#include "engine/core/Math.h"
#include "engine/tween/TweenSequenceHandle.h"
#include "game/core/MonoBase.h"

class GameMoveItem : public MonoBase {
 public:
  engine::Vec3 StartPos{0.0f};
  engine::Vec3 EndPos{0.0f};
  float Time = 0.0f;      // seconds of the slide
  float Delay = 0.0f;     // seconds before the first cycle
  float Interval = 0.0f;  // seconds hidden between cycles

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::TweenSequenceHandle _queue;
};
