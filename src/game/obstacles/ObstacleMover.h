#pragma once
// ObstacleMover: the tick of the obstacles that move themselves a little every frame (rotating circles,
// rocking keys, rings, lifting rings, the seesaw). Without a rigid body they tick once per frame with the
// frame time, writing their transform. With a kinematic rigid body on the driven node they tick once per
// physics step with the step time and sweep the body, so that runners on them ride along; speeds stay in
// degrees (or metres) per second either way.
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/obstacles/ObstaclePose.h"

template <class Base>
class ObstacleMover : public Base {
 protected:
  /// One tick of `dt` seconds.
  virtual void Tick(float dt) = 0;
  /// The node the tick moves (its own node unless overridden).
  virtual engine::Node* Driven() const { return this->GetNode(); }

  void Update() override {
    if (!Swept()) Tick(engine::Time::DeltaTime());
  }
  void FixedUpdate() override {
    if (Swept()) Tick(engine::Time::FixedDeltaTime());
  }

 private:
  bool Swept() const {
    const engine::Node* n = Driven();
    return n && ObstaclePose::KinematicBody(*n) != nullptr;
  }
};
