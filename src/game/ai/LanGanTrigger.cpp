/*
 * Steers two kinds of brain alike, a computer runner's and the player's autopilot, by handing each
 * the same behaviour on entry and exit.
 */
#include "game/ai/LanGanTrigger.h"

#include "game/ai/GameAiFool.h"
#include "game/ai/RaceAutopilot.h"

void LanGanTrigger::OnTriggerEnter(engine::Collider& other) {
  // The autopilot is looked up only when the collider has no GameAiFool, so one contact steers at
  // most one brain.
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::MoveAndJump, engine::Vec3(0, 0, 1));
  else if (AiBehaviourPtr* pilot = RaceAutopilot::BehaviourOf(other))
    AiBehaviour::Hand(*pilot, AiBehaviourEnum::MoveAndJump, engine::Vec3(0, 0, 1));
}

void LanGanTrigger::OnTriggerExit(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::Default);
  else if (AiBehaviourPtr* pilot = RaceAutopilot::BehaviourOf(other))
    AiBehaviour::Hand(*pilot, AiBehaviourEnum::Default);
}
