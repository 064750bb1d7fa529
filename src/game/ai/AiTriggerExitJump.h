#pragma once
// AiTriggerExitJump: a volume ending at a jump-off edge: computer runners in it run straight ahead (Move
// along (0, 0, 1)) and jump once as they leave it.
#include "game/ai/AiTriggerBase.h"

class AiTriggerExitJump : public AiTriggerBase {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
