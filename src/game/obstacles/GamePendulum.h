#pragma once
// GamePendulum: a kinematic pendulum swept at every physics step. From its rest angle it turns Angle
// degrees one way about its local z axis (the sense of Dir), then swings 2 × Angle between the two
// extremes at Angle degrees per second, so every half swing lasts 2 s. Without a rigid body it does nothing.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/core/MonoBase.h"

class GamePendulum : public MonoBase {
 public:
  float Angle = 0.0f;  // degrees
  float Dir = 1.0f;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Handle<engine::RigidBody> _rigidbody;
  engine::Vec3 _speed{0.0f};  // degrees per second
  float _sum = 0.0f;          // degrees turned since the last reversal
  int _double = 1;
};
