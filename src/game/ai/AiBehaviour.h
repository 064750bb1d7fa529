#pragma once
// AiBehaviour: one behaviour a computer runner holds. A trigger volume that hands a behaviour out and the
// runner holding it share the same object (std::shared_ptr), so a volume may edit a behaviour it gave.
// Handing out a new behaviour (Hand) writes it into the runner's object when no one else holds that one, so
// crossing volumes does not allocate; a holder of the old object still sees the old behaviour.
#include <memory>

#include "engine/core/Math.h"
#include "game/ai/AiBehaviourEnum.h"

class AiBehaviour {
 public:
  AiBehaviour() = default;
  AiBehaviour(AiBehaviourEnum kind, const engine::Vec3& direction, bool doOnce = false)
      : BehaviourEnum(kind), MoveDirection(direction), DoOnce(doOnce) {}

  AiBehaviourEnum BehaviourEnum = AiBehaviourEnum::Default;
  /// Wanted direction: x is the sideways input (positive: towards world -x), z the forward input (positive:
  /// towards world -z); y is ignored. Used normalised as a whole 3-vector; any length.
  engine::Vec3 MoveDirection{0.0f};
  /// After one execution the behaviour reverts to Default.
  bool DoOnce = false;

  /// (x, z) of the normalised MoveDirection as (sideways, forward) input; (0, 0) for a zero direction.
  engine::Vec2 Input() const;

  static std::shared_ptr<AiBehaviour> Make(AiBehaviourEnum kind,
                                           const engine::Vec3& direction = engine::Vec3(0.0f),
                                           bool doOnce = false);
  /// Gives `slot` a behaviour of `kind`: the object it holds, rewritten, when `slot` is its only holder,
  /// otherwise a new one.
  static void Hand(std::shared_ptr<AiBehaviour>& slot, AiBehaviourEnum kind,
                   const engine::Vec3& direction = engine::Vec3(0.0f), bool doOnce = false);
};

using AiBehaviourPtr = std::shared_ptr<AiBehaviour>;
