#pragma once
// MainUiAnimator: a menu-scene runner that celebrates: a random look and the win animation, then it stands.
#include "game/ui/shop/MenuRunnerBase.h"

class MainUiAnimator : public MenuRunnerBase {
 public:
  float a = 4;  // kept from the scene data, not used
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
