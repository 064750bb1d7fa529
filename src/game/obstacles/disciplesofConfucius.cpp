/*
 * Finds the child to spin once in Start and turns it in each Tick through an ObstaclePose, which
 * is read, changed and then committed.
 */
#include "game/obstacles/disciplesofConfucius.h"

#include "engine/core/FieldVisitor.h"

void disciplesofConfucius::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("speed", speed);
}

void disciplesofConfucius::Start() {
  engine::Node* node = GetNode();
  for (size_t i = 0; i < node->ChildCount(); ++i)
    if (node->Child(i)->Name() == "c") c_ = engine::Handle<engine::Node>(node->Child(i));
}

void disciplesofConfucius::Tick(float dt) {
  engine::Node* c = c_.Get();
  // Covers both a child that was not found and one that has since been destroyed.
  if (!c) return;
  ObstaclePose pose(*c);
  pose.TurnLocal(engine::Vec3(speed * dt, 0, 0));
  pose.Commit();
}
