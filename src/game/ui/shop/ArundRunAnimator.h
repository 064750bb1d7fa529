#pragma once
// ArundRunAnimator: a menu-scene runner with a companion (child, carrying a moveui) that run together
// between point2 and point1, 20 s per leg; at the end of every leg both put on new random looks. A child
// named "3" is left as the scene has it.
#include "engine/tween/TweenHandle.h"
#include "game/ui/shop/MenuRunnerBase.h"

class ArundRunAnimator : public MenuRunnerBase {
 public:
  static constexpr float LegSeconds = 20.0f;
  engine::Handle<engine::Node> child, point1, point2;
  float a = 5;  // kept from the scene data, not used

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
  const char* KeptChild() const override { return "3"; }

 private:
  void Leg(float yaw, const engine::Handle<engine::Node>& to, void (ArundRunAnimator::*next)());
  void NewLooks();
  engine::TweenHandle _leg;
};
