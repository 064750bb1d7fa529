#pragma once
// disciplesofConfucius: spins its direct child named "c" (the last such child) about that child's local x
// axis at `speed` degrees per second. Without such a child it does nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/obstacles/ObstacleMover.h"

class disciplesofConfucius : public ObstacleMover<engine::Behaviour> {
 public:
  float speed = 0.0f;  // degrees per second

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Tick(float dt) override;
  engine::Node* Driven() const override { return c_.Get(); }

 private:
  engine::Handle<engine::Node> c_;
};
