/*
 * Converts a behaviour's direction to stick-like input and hands behaviours to runners, reusing
 * the held object where possible.
 */
#include "game/ai/AiBehaviour.h"

engine::Vec2 AiBehaviour::Input() const {
  // y counts in the length, though it is dropped afterwards: (3, 4, 0) gives (0.6, 0).
  const float length = glm::length(MoveDirection);
  if (length <= 0.0f) return engine::Vec2(0.0f);
  const engine::Vec3 d = MoveDirection / length;
  return engine::Vec2(d.x, d.z);
}

std::shared_ptr<AiBehaviour> AiBehaviour::Make(AiBehaviourEnum kind, const engine::Vec3& direction,
                                               bool doOnce) {
  return std::make_shared<AiBehaviour>(kind, direction, doOnce);
}

void AiBehaviour::Hand(std::shared_ptr<AiBehaviour>& slot, AiBehaviourEnum kind,
                       const engine::Vec3& direction, bool doOnce) {
  // A null slot also gets a new object.
  if (slot && slot.use_count() == 1)
    *slot = AiBehaviour(kind, direction, doOnce);
  else
    slot = Make(kind, direction, doOnce);
}
