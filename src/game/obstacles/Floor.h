#pragma once
// Floor: puts its node at the fixed world Euler angles (RX, RY, RZ) degrees on the first frame.
#include "game/core/MonoBase.h"

class Floor : public MonoBase {
 public:
  float RX = 0.0f;
  float RY = 0.0f;
  float RZ = 0.0f;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
