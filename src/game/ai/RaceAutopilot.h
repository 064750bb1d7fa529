#pragma once
// RaceAutopilot: the player's autopilot on the race-AI logic. It rides on the player's runner node (added on
// first use) and keeps the brain's state between frames; the runner's controller asks it through
// GameRoleContorll::Autopilot, which RegisterAiComponents() installs.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "game/ai/RaceAiBrain.h"

class GameRoleContorll;

class RaceAutopilot : public engine::Component {
 public:
  RaceAutopilot();
  /// This frame's stick for `runner` (in its stick frame); sets `jump` when it wants to jump.
  engine::Vec2 Steer(GameRoleContorll& runner, bool& jump);
  /// Installs the hook on the player's controller.
  static void Install();
  /// The behaviour slot of the autopilot steering the runner of `collider` (nullptr when that is not the
  /// player's runner on autopilot). Lane volumes hand it their behaviour as they hand it to computer
  /// runners, so the autopilot crosses what they cross.
  static AiBehaviourPtr* BehaviourOf(engine::Collider& collider);

 private:
  RaceAiBrain brain_;
  RaceAiBrain::Steer steer_;
};
