/*
 * Computes the angle afresh from the summed time at each physics step and hands it to the body, or
 * to the transform when no body is in the world.
 */
#include "game/obstacles/ceilingfan.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void ceilingfan::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("speed", speed);
}

void ceilingfan::Awake() {
  if (auto* body = GetComponent<engine::RigidBody>()) _rigid = engine::Handle<engine::RigidBody>(body);
}

void ceilingfan::FixedUpdate() {
  _target += engine::Time::FixedDeltaTime();
  const engine::Quat q = engine::EulerToQuat(engine::Vec3(0, _target * speed, 0));
  if (engine::RigidBody* body = _rigid.Get(); body && body->InWorld())
    body->MoveRotation(q);
  else
    GetTransform().SetRotation(q);
  // With a whole-number speed, 720 seconds make 2 * speed full turns, so the restart does not
  // show.
  if (_target >= 720) _target = 0;
}
