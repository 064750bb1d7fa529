/*
 * Steers runners through CurrentBehaviour: forward on entry, then on exit a jump that the brain
 * executes for one tick before falling back to Default.
 */
#include "game/ai/AiTriggerExitJump.h"

#include "game/ai/GameAiFool.h"

void AiTriggerExitJump::OnTriggerEnter(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::Move, engine::Vec3(0, 0, 1));
}

void AiTriggerExitJump::OnTriggerExit(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::Jump, engine::Vec3(0.0f), true);
}
