#pragma once
// GameRotateItem: a steady physics rotation, one full turn every Time seconds about the local z axis
// (RotateZ) or y axis, swept through its kinematic rigid body at every physics step so that runners on it
// ride along and runners in its way are shoved. Without a rigid body it stays still.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/core/MonoBase.h"

class GameRotateItem : public MonoBase {
 public:
  float Time = 1.0f;  // seconds per turn
  bool RotateZ = false;
  int Direction = 1;  // ±1

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Handle<engine::RigidBody> _rigidbody;
  engine::Vec3 _speed{0.0f};  // degrees per second about the local axes
};
