#pragma once
// GameRotateViewr: tweened full turns about the node's own axes, each over Time seconds with Interval
// seconds of rest, forever, every turn continuing from where the last ended. RotateX turns about x (and
// adds the node's world z angle about z each turn), RotateZ about z, otherwise y; RotateY turns about z
// whatever the other flags say. Direction ±1 picks the sense.
#include "engine/tween/TweenSequenceHandle.h"
#include "game/core/MonoBase.h"

class GameRotateViewr : public MonoBase {
 public:
  float Time = 1.0f;
  float Interval = 1.0f;
  bool RotateZ = false;
  bool RotateX = false;
  bool RotateY = false;
  int Direction = 1;

  void VisitFields(engine::FieldVisitor& v) override;
  /// The Euler degrees of one turn for the current flags and world z angle `worldZ`.
  engine::Vec3 TurnAngles(float worldZ) const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::TweenSequenceHandle _sq;
};
