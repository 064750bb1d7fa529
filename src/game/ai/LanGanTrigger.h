#pragma once
// LanGanTrigger: a volume along a railing: computer runners in it run straight ahead, jumping (MoveAndJump
// along (0, 0, 1)); leaving it they head for the goal again. The player's autopilot takes the lane too.
#include "game/ai/AiTriggerBase.h"

class LanGanTrigger : public AiTriggerBase {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
