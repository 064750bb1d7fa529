#pragma once
// moveui: the companion figure of an ArundRunAnimator; it faces the way its parent faces and is given a new
// look by its leader at the end of every leg.
#include "game/ui/shop/MenuRunnerBase.h"

class moveui : public MenuRunnerBase {
 public:
  float a = 5;  // kept from the scene data, not used
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  bool ResetsSpeed() const override { return true; }
  void AfterShow() override;
};
