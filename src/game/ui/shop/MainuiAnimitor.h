#pragma once
// MainuiAnimitor: a menu-scene runner that runs between point1 and point2, 10 s per leg, and puts on a new
// random look at the end of every leg. A child named "Ghost" is left as the scene has it.
#include "engine/tween/TweenHandle.h"
#include "game/ui/shop/MenuRunnerBase.h"

class MainuiAnimitor : public MenuRunnerBase {
 public:
  static constexpr float LegSeconds = 10.0f;
  engine::Handle<engine::Node> point1, point2;

  void animitormove();
  void _animitormove();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  /// A run holds still while its stage is hidden (during a round, behind a shop window): moving a hidden
  /// figure would cost every frame for nothing.
  void OnEnable() override;
  void OnDisable() override;
  const char* KeptChild() const override { return "Ghost"; }
  bool ResetsSpeed() const override { return true; }

 private:
  void Leg(float yaw, const engine::Handle<engine::Node>& to, void (MainuiAnimitor::*next)());
  engine::TweenHandle _leg;
};
