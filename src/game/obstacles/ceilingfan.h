#pragma once
// ceilingfan: a fan spinning about world y at `speed` degrees per second, swept through its rigid body at
// every physics step (absolute angles, restarting after 720 s of spin).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"

class ceilingfan : public engine::Behaviour {
 public:
  float speed = 0.0f;  // degrees per second

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::Handle<engine::RigidBody> _rigid;
  float _target = 0.0f;  // seconds of spin
};
