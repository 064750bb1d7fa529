/*
 * Adds a small turn of speed × dt about local y on each tick and commits it.
 */
#include "game/obstacles/Rotatingcircle.h"

#include "engine/core/FieldVisitor.h"

void Rotatingcircle::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("speed", speed);
}

void Rotatingcircle::Tick(float dt) {
  ObstaclePose pose(*GetNode());
  pose.TurnLocal(engine::Vec3(0, speed * dt, 0));
  pose.Commit();
}
