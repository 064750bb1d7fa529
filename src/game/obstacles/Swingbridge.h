#pragma once
// Swingbridge: a bridge that swings between −End and +End degrees about world x (RotateX) or z at Speed
// degrees per second, swept through its rigid body at every physics step (a node without one is turned
// through its transform). Reset puts it at the −End extreme when created; Stay keeps it turning one way.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"

class Swingbridge : public engine::Behaviour {
 public:
  bool RotateX = false;
  float End = 0.0f;  // degrees
  int Dir = 1;
  float Speed = 1.0f;  // degrees per second
  bool Reset = true;
  bool Stay = false;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::Vec3 Axis() const { return RotateX ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 0, 1); }
  float _moveMax = 0.0f;
  engine::Handle<engine::RigidBody> _rigid;
};
