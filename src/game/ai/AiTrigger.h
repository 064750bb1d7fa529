#pragma once
// AiTrigger: a volume that sends every computer runner entering it along Direction, jumping as it goes
// (MoveAndJump); leaving it, the runner heads for the goal again. Direction is level data (x sideways,
// positive towards world -x; z forward, positive towards world -z; any length).
#include "engine/core/Math.h"
#include "game/core/MonoBase.h"

class AiTrigger : public MonoBase {
 public:
  engine::Vec3 Direction{0.0f};

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;
};
