#pragma once
// GhostRound: the round-level rules of the ghost-chase levels that more than one actor applies (a ghost
// catching the human runner, the human runner falling off, the end checks), and what the console reports
// about the round: how it ended for the player and at which place. Main thread only.
#include <string>

namespace engine {
class Node;
}

class GhostRound {
 public:
  static bool IsGhostLevel(int level) { return level >= 3000 && level <= 3002; }

  /// Ends the round for the human runner. `wins`: placed at `placing` ("OnGameWin" with the player's id);
  /// otherwise "OnMainRoleFail" and the result window in its fail form. `how` is what the console reports
  /// ("caught", "fell", "survived").
  static void EndForPlayer(bool wins, int placing, const std::string& how);
  /// The human runner wins in first place ("OnGameWin" with the player's id).
  static void DeclarePlayerFirst();
  /// The placing rule of a caught or fallen human runner: placed at n when at most 9 runners were in.
  static bool PlacedWhenOut(int nowPeople) { return nowPeople <= 9; }

  /// "running", "won" (last standing or level 3000's quota), "placed" (out with n <= 9), "caught", "fell".
  static const std::string& Outcome();
  static void SetOutcome(const std::string& outcome);
  /// Back to "running" (a new arena).
  static void Reset();
};
