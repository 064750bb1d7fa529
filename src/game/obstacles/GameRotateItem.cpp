/*
 * Computes a constant angular rate once in Start and applies one step of it to the kinematic body
 * at every physics step.
 */
#include "game/obstacles/GameRotateItem.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void GameRotateItem::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Time", Time);
  v.Visit("RotateZ", RotateZ);
  v.Visit("Direction", Direction);
}

void GameRotateItem::Awake() {
  if (auto* body = GetComponent<engine::RigidBody>()) {
    body->SetKinematic(true);
    _rigidbody = engine::Handle<engine::RigidBody>(body);
  }
}

void GameRotateItem::Start() {
  // Time 4 with Direction -1 gives -90 degrees per second; Time must not be zero.
  const float w = 360.0f / Time * static_cast<float>(Direction);
  _speed = RotateZ ? engine::Vec3(0, 0, w) : engine::Vec3(0, w, 0);
}

void GameRotateItem::FixedUpdate() {
  engine::RigidBody* body = _rigidbody.Get();
  if (!body) return;
  // Multiplying on the right turns about the body's own axes.
  body->MoveRotation(body->Rotation() * engine::EulerToQuat(_speed * engine::Time::FixedDeltaTime()));
}
