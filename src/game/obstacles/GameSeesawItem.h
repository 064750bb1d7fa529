#pragma once
// GameSeesawItem: a plank that tilts about its local z axis under the runners standing off its centre and
// levels itself when nobody is. Runners are counted through the plank's trigger collider (tags "Main" and
// "Ai"); the load is recomputed every UpdateTime seconds. Angles in degrees, rates in degrees per second.
// The plank's first BoxCollider gives its length.
#include <vector>

#include "engine/core/Object.h"
#include "game/core/MonoBase.h"
#include "game/obstacles/ObstacleMover.h"

class GameSeesawItem : public ObstacleMover<MonoBase> {
 public:
  float AngleChange = 0.0f;   // tilt rate of a runner at the very end (set to 3 on the first frame)
  float AngleRecover = 0.0f;  // levelling rate near level
  float MiddleScale = 0.0f;   // fraction of the half length where runners weigh nothing
  float UpdateTime = 0.0f;    // seconds between load updates

  void VisitFields(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  float Load() const { return _leftVal + _rightVal; }
  size_t RoleCount() const { return _currentRoles.size(); }

 protected:
  void Start() override;
  void Tick(float dt) override;

 private:
  void RecomputeLoad();

  float _leftVal = 0.0f;
  float _rightVal = 0.0f;
  float _timeCache = 0.0f;
  float _xSize = 0.0f;
  std::vector<engine::Handle<engine::Node>> _currentRoles;
};
