/*
 * Moves a ring in one of two ways, picked by Choice: Swing turns it between two angles, Shuttle
 * slides it between two positions with a pause at each end. Start prepares the state that the
 * chosen way needs, and both reverse by flipping the sign of their speed field, so the fields
 * change while the game runs.
 */
#include "game/obstacles/rings.h"

#include "engine/core/FieldVisitor.h"

void rings::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("Choice", Choice);
  v.Visit("swingspeed", swingspeed);
  v.Visit("initialposition", initialposition);
  v.Visit("angle", angle);
  v.Visit("sum", sum);
  v.Visit("movedistance", movedistance);
  v.Visit("movespeed", movespeed);
  v.Visit("delaytime", delaytime);
  v.Visit("time", time);
  v.Visit("startpos", startpos);
}

void rings::Start() {
  if (Choice == 1 || Choice == 2) {
    ObstaclePose pose(*GetNode());
    pose.SetLocalAngle(Choice == 1 ? 2 : 0, initialposition);
    pose.Commit();
    sum = angle;
  } else if (Choice == 3 || Choice == 4) {
    startpos = GetTransform().Position();
  }
}

void rings::Tick(float dt) {
  switch (Choice) {
    case 1:
      Swing(2, dt);
      break;
    case 2:
      Swing(0, dt);
      break;
    case 3:
      Shuttle(1, -1.0f, dt);
      break;
    case 4:
      Shuttle(0, -1.0f, dt);
      break;
    default:
      break;
  }
}

void rings::Swing(int axis, float dt) {
  ObstaclePose pose(*GetNode());
  sum += swingspeed * dt;
  engine::Vec3 turn(0.0f);
  turn[axis] = swingspeed * dt;
  pose.TurnLocal(turn);
  // The angle is set exactly to the limit so that overshoot does not build up: with angle 30 and a
  // step of 2, a sum of 29 becomes 31, is cut to 30, and the next step gives 28.
  if (sum >= angle) {
    sum = angle;
    pose.SetLocalAngle(axis, angle);
    swingspeed = -swingspeed;
  } else if (sum <= -angle) {
    sum = -angle;
    pose.SetLocalAngle(axis, -angle);
    swingspeed = -swingspeed;
  }
  pose.Commit();
}

void rings::Shuttle(int axis, float sign, float dt) {
  if (time < delaytime) {
    time += dt;
    return;
  }
  // Holding time at delaytime keeps the ring moving until an end sets it back to 0 and starts the
  // next pause.
  time = delaytime;
  ObstaclePose pose(*GetNode());
  engine::Vec3 p = pose.Position();
  p[axis] += sign * movespeed * dt;
  const float low = startpos[axis] - movedistance;
  // The start position is the upper end: from 5 with movedistance 2 the ring travels to 3 and
  // back.
  const float high = startpos[axis];
  if (p[axis] <= low || p[axis] >= high) {
    p[axis] = p[axis] <= low ? low : high;
    time = 0;
    movespeed = -movespeed;
  }
  pose.SetPosition(p);
  pose.Commit();
}
