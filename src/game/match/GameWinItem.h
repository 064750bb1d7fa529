#pragma once
// GameWinItem: the goal of a race course, a trigger volume. Only runners tagged "Main" (the player) and
// "Ai" (computer runners) count. The player ends the round with placing = computer runners through + 1;
// a computer runner is counted once, announced with "OnSomeBodyWin" while qualifying places remain, and
// the one taking the last place (GameMaxWinCount) ends the round as the player's loss. The goal's node is
// deactivated when the round ends through it.
#include "game/core/MonoBase.h"

namespace engine {
class Node;
}

class GameWinItem : public MonoBase {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  /// The same for a runner node directly (the trigger hook resolves the collider to its runner).
  void Arrive(engine::Node& runner);

  /// The runner a collider belongs to: the collider's node or its nearest ancestor tagged "Main" or "Ai".
  static engine::Node* RunnerOf(engine::Node& colliderNode);
  /// A computer runner's id: its creation index in GameModel.AllAiTrans, else its node name as a number,
  /// else -1.
  static int AiIdOf(const engine::Node& runner);
};
