/*
 * Counts Time down each frame and removes the node on the first update that finds it at zero or
 * below.
 */
#include "game/obstacles/GameDestroyBall.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void GameDestroyBall::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("Time", Time);
}

void GameDestroyBall::Update() {
  if (Time <= 0) {
    GetNode()->SetActive(false);
    engine::Node::Destroy(GetNode());
  } else {
    Time -= engine::Time::DeltaTime();
  }
}
