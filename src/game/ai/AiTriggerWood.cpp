/*
 * Finds the floor effect two nodes up and turns its drift into a sideways lean for the entering
 * runner. The lean is worked out once, at entry, so later speed changes do not alter it.
 */
#include "game/ai/AiTriggerWood.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/ai/GameAiFool.h"
#include "game/match/GameModel.h"
#include "game/runner/GameMoveFloorEffect.h"
#include "game/runner/GameRoleContorll.h"

void AiTriggerWood::OnTriggerEnter(engine::Collider& other) {
  GameAiFool* ai = GameAiFool::FromCollider(other);
  if (!ai) return;
  engine::Node* parent = GetNode()->Parent();
  engine::Node* grandparent = parent ? parent->Parent() : nullptr;
  const GameMoveFloorEffect* floor = grandparent ? grandparent->GetComponent<GameMoveFloorEffect>() : nullptr;
  // Without the floor effect the runner keeps its present behaviour, though leaving still makes it
  // jump.
  if (!floor) {
    engine::Log::Error("AiTriggerWood on {}: its grandparent carries no GameMoveFloorEffect",
                       GetNode()->Path());
    return;
  }
  // The fallback also covers a player speed of 0, which would otherwise be the divisor below:
  // Dir.x 1 and Speed 2 give 2 / 8 = 0.25.
  float p = kFallbackPlayerSpeed;
  if (const GameRoleContorll* player = GameModel::Ins().GameRoleControl.Get(); player && player->Speed != 0)
    p = player->Speed;
  AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::Move,
                    engine::Vec3(floor->Dir.x * floor->Speed / p, 0, 0.7f));
}

void AiTriggerWood::OnTriggerExit(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::Jump, engine::Vec3(0.0f), true);
}
