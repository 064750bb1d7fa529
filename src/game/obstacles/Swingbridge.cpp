/*
 * Turns the node a little at each physics step and reverses Dir once the degrees summed in
 * _moveMax reach a full sweep of 2 * End.
 */
#include "game/obstacles/Swingbridge.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void Swingbridge::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("RotateX", RotateX);
  v.Visit("End", End);
  v.Visit("Dir", Dir);
  v.Visit("Speed", Speed);
  v.Visit("Reset", Reset);
  v.Visit("Stay", Stay);
}

void Swingbridge::Awake() {
  if (auto* body = GetComponent<engine::RigidBody>()) _rigid = engine::Handle<engine::RigidBody>(body);
  // Starting at -End * Dir leaves the whole sweep ahead: with Dir -1 the bridge starts at +End and
  // turns down.
  if (Reset) GetTransform().SetEulerAngles(Axis() * (-End) * static_cast<float>(Dir));
  _moveMax = 0;
}

void Swingbridge::FixedUpdate() {
  const float step = engine::Time::FixedDeltaTime();
  if (!Stay) {
    _moveMax += step * Speed;
    // With End 30 and Speed 15 a sweep is 60 degrees, so Dir flips every 4 seconds.
    if (_moveMax >= 2 * End) {
      _moveMax = 0;
      Dir = -Dir;
    }
  }
  const engine::Vec3 angles = GetTransform().EulerAngles() + Axis() * step * Speed * static_cast<float>(Dir);
  if (engine::RigidBody* body = _rigid.Get(); body && body->InWorld())
    body->MoveRotation(engine::EulerToQuat(angles));
  else
    GetTransform().SetEulerAngles(angles);
}
