#pragma once
// AddForceToItem: a turnstile the runners push round. Its rigid body carries child colliders named by
// integer texts n (sign and strength of the turn). A runner running into arm n starts a torque of
// (0, n × 0.1 × s, 0) N·m, s being 1 while the human runner steers sideways and 0 otherwise; while the
// human runner keeps pushing arm n, the turnstile's angular velocity gains n × step rad/s each physics step.
// An arm whose name is not an integer text turns nothing.
#include <optional>

#include "game/core/MonoBase.h"

namespace engine {
class Collider;
}

class AddForceToItem : public MonoBase {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;

  /// The integer an arm's name stands for, or nothing.
  static std::optional<int> ArmValue(const engine::Collider* arm);
};
