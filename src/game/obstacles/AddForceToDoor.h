#pragma once
// AddForceToDoor: a door panel that bursts open. The first runner (tag "Main" or "Ai") that runs into it
// knocks it away from itself with an impulse of (contact point − runner position) × ForceScale; the panel
// starts falling then and is removed 5 s later. Later hits do nothing.
#include "engine/core/Sequence.h"
#include "game/core/MonoBase.h"

class AddForceToDoor : public MonoBase {
 public:
  float ForceScale = 0.2f;  // N·s per metre of offset

  void VisitFields(engine::FieldVisitor& v) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  bool Burst() const { return _destroy; }

 private:
  engine::Sequence RemoveLater();
  bool _destroy = false;
};
