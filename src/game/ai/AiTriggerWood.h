#pragma once
// AiTriggerWood: a volume on a carried log. Its grandparent carries the log's GameMoveFloorEffect; a computer
// runner entering it walks forward while leaning against the drift (Move along (Dir.x x Speed / p, 0, 0.7),
// p the human runner's current speed, read at entry), and jumps once as it leaves.
#include "engine/core/Behaviour.h"

class AiTriggerWood : public engine::Behaviour {
 public:
  /// The human runner's speed used when the player's controller is missing (m/s).
  static constexpr float kFallbackPlayerSpeed = 8.0f;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
