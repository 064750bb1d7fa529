/*
 * Rocks a key by adding small local turns and reversing speed at either bound, tracked by a
 * running sum.
 */
#include "game/obstacles/Pianokeys.h"

#include "engine/core/FieldVisitor.h"

void Pianokeys::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("angle", angle);
  v.Visit("speed", speed);
  v.Visit("start", start);
}

void Pianokeys::Start() {
  ObstaclePose pose(*GetNode());
  pose.SetLocalAngle(0, start);
  pose.Commit();
  _sumangel = start;
}

void Pianokeys::Tick(float dt) {
  ObstaclePose pose(*GetNode());
  _sumangel += speed * dt;
  pose.TurnLocal(engine::Vec3(speed * dt, 0, 0));
  // The sum drops any overshoot and the pose snaps to the exact bound: with angle 20, a sum of
  // 20.5 becomes 20.
  if (_sumangel >= angle) {
    _sumangel = angle;
    pose.SetLocalAngle(0, angle);
    speed = -speed;
  } else if (_sumangel <= -angle) {
    _sumangel = -angle;
    pose.SetLocalAngle(0, -angle);
    speed = -speed;
  }
  pose.Commit();
}
