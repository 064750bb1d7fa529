#include "game/ai/LanGanTrigger.h"

#include "game/ai/GameAiFool.h"

void LanGanTrigger::OnTriggerEnter(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    ai->CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::MoveAndJump, engine::Vec3(0, 0, 1));
}

void LanGanTrigger::OnTriggerExit(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other)) ai->CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::Default);
}
