/*
 * Turns the bar a little on each tick and pushes bodies that touch it in a fixed world direction,
 * regardless of the bar's angle.
 */
#include "game/obstacles/FengsIteam.h"

#include "engine/core/FieldVisitor.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/obstacles/ObstacleRunners.h"

void FengsIteam::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("Rotatespeed", Rotatespeed);
}

void FengsIteam::Tick(float dt) {
  ObstaclePose pose(*GetNode());
  pose.TurnLocal(engine::Vec3(Rotatespeed * dt, 0, 0));
  pose.Commit();
}

void FengsIteam::OnCollisionEnter(const engine::Collision& collision) {
  // A collider without a rigid body has nothing to push.
  if (ObstacleRunners::IsGhost(collision) || !collision.rigidBody) return;
  collision.rigidBody->AddForce(engine::Vec3(-10, 0, 0), engine::ForceMode::Impulse);
}
