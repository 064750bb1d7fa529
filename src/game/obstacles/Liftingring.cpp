/*
 * Moves a ring between two world heights, with time acting as the pause timer and the sign of
 * speed as the direction.
 */
#include "game/obstacles/Liftingring.h"

#include "engine/core/FieldVisitor.h"

void Liftingring::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("hight", hight);
  v.Visit("speed", speed);
  v.Visit("_time", _time);
  v.Visit("time", time);
  v.Visit("Pos", Pos);
}

void Liftingring::Start() {
  Pos = GetTransform().Position();
}

void Liftingring::Tick(float dt) {
  if (time < _time) {
    time += dt;
    return;
  }
  time = _time;
  ObstaclePose pose(*GetNode());
  engine::Vec3 p = pose.Position();
  p.y -= speed * dt;
  // From Pos.y 5 with hight 2 the ring stops at exactly 3; the clamp drops the overshoot and the
  // flipped speed leads away from the bound.
  if (p.y <= Pos.y - hight) {
    p.y = Pos.y - hight;
    time = 0;
    speed = -speed;
  } else if (p.y >= Pos.y) {
    p.y = Pos.y;
    time = 0;
    speed = -speed;
  }
  pose.SetPosition(p);
  pose.Commit();
}
