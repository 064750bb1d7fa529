/*
 * Turns a kinematic body at a fixed rate and reverses that rate whenever the angle summed since
 * the last reversal reaches the length of the current leg.
 */
#include "game/obstacles/GamePendulum.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void GamePendulum::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Angle", Angle);
  v.Visit("Dir", Dir);
}

void GamePendulum::Start() {
  auto* body = GetComponent<engine::RigidBody>();
  if (!body) return;
  body->SetKinematic(true);
  _rigidbody = engine::Handle<engine::RigidBody>(body);
  _speed = engine::Vec3(0, 0, Angle * Dir);
}

void GamePendulum::FixedUpdate() {
  engine::RigidBody* body = _rigidbody.Get();
  if (!body) return;
  const float step = engine::Time::FixedDeltaTime();
  // With Angle 30 and Dir 1 the first leg ends after 30 degrees (1 s); _double then makes later
  // legs 60 degrees (2 s), extreme to extreme.
  if (_sum >= Angle * static_cast<float>(_double)) {
    _sum = 0;
    _speed = -_speed;
    _double = 2;
  }
  body->MoveRotation(body->Rotation() * engine::EulerToQuat(_speed * step));
  _sum += std::fabs(_speed.z * step);
}
