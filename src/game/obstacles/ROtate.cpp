/*
 * Turns a drum a little on each tick and, separately, pushes the bodies that stay in contact with
 * it.
 */
#include "game/obstacles/ROtate.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/obstacles/ObstacleRunners.h"

void ROtate::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("speed", speed);
  v.Visit("power", power);
}

void ROtate::Tick(float dt) {
  ObstaclePose pose(*GetNode());
  pose.TurnLocal(engine::Vec3(speed * dt, 0, 0));
  pose.Commit();
}

void ROtate::OnCollisionStay(const engine::Collision& collision) {
  if (ObstacleRunners::IsGhost(collision)) return;
  engine::Log::Debug("碰撞{}", collision.node ? collision.node->Name() : std::string());
  // A collider without a rigid body has nothing to push.
  if (!collision.rigidBody) return;
  // Scaling by the step keeps the push independent of the physics rate: power 500 at a 0.02 s step
  // gives 10 N·s.
  collision.rigidBody->AddForce(engine::Vec3(0, 0, -power * engine::Time::FixedDeltaTime()),
                                engine::ForceMode::Impulse);
}
