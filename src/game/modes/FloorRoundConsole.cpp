/*
 * Builds the text reports on the state of a memory or hive round by reading the live level. Both
 * reports return an empty string when the level is not of their mode, then search the components
 * under the scene root that LevelRootOf finds through the player's runner. Without a player that
 * root is null, and the counts stay at 0 while shared values still come from GameModel. Nothing in
 * the game is changed.
 */
#include "game/modes/FloorRoundConsole.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/LevelRules.h"
#include "game/match/GameModel.h"
#include "game/match/GameRootTest.h"
#include "game/modes/BeeLevelCold.h"
#include "game/modes/BeeLevelRoot.h"
#include "game/modes/SpecialLevelChild.h"
#include "game/modes/SpecialLevelTv.h"
#include "game/profile/GameMineModel.h"

namespace {

engine::Node* LevelRootOf() {
  // Every component of a loaded level lives under the scene that holds the player's runner.
  engine::Node* role = GameMineModel::Ins().MineTrans.Get();
  return role ? &role->GetScene().Root() : nullptr;
}

// Joins with commas, so 3 and 5 give "3,5"; an empty list gives "-" so that the line still has a
// value.
std::string List(const std::vector<int32_t>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s.empty() ? "-" : s;
}

}  // namespace

std::string FloorRoundConsole::MemoryLines(int level) {
  if (!LevelRules::IsModeRound(level, LevelKind::Memory)) return "";
  const GameModel& m = GameModel::Ins();
  engine::Node* root = LevelRootOf();
  const GameRootTest* sequencer = root ? root->GetComponentInChildren<GameRootTest>() : nullptr;
  const SpecialLevelTv* tv = root ? root->GetComponentInChildren<SpecialLevelTv>() : nullptr;
  int left = 0, all = 0;
  // Inactive tiles are included in the search, so all counts hidden ones as well, and left adds 1
  // for each tile still active in the hierarchy.
  if (root)
    for (SpecialLevelChild* t : root->GetComponentsInChildren<SpecialLevelChild>(true)) {
      ++all;
      left += t->GetNode()->ActiveInHierarchy();
    }
  // Stands unless the sequencer is running or there is a trace of a played round: a round count
  // above 0 or a recorded win time.
  std::string phase = "waiting for the start";
  if (sequencer && sequencer->BeginGame)
    phase = !sequencer->Paused()
                ? "choosing (" + std::to_string(static_cast<int>(sequencer->ChoosingTimeLeft())) + " s)"
                : "answer";
  else if (m.SpecialCurrentRound > 0 || m.CurrentSelfWinTime.unixMillis != 0)
    phase = "over";
  std::ostringstream out;
  // SpecialCurrentRound counts from 0, so 0 is shown as 1; the cap keeps a finished count of 10
  // from showing as 11.
  out << "SubRound: " << std::min(m.SpecialCurrentRound + 1, 10) << "/"
      << (sequencer ? sequencer->GameAllRound : 10) << "\n"
      << "Phase: " << phase << "\n"
      << "Target: " << (tv && tv->Showing() ? std::to_string(m.SpecialCurrentTarget) : std::string("hidden"))
      << "\n"
      << "CorrectTiles: " << List(m.SpecialCurrentSomeSure) << "\n"
      << "TilesLeft: " << left << "/" << all << "\n"
      << "RunnersIn: " << (m.CurrentHaveRoleCount + 1) << "/24";
  return out.str();
}

std::string FloorRoundConsole::HiveLines(int level) {
  if (!LevelRules::IsModeRound(level, LevelKind::Hive)) return "";
  const GameModel& m = GameModel::Ins();
  engine::Node* root = LevelRootOf();
  int left = 0, crumbling = 0;
  if (root)
    for (BeeLevelCold* t : root->GetComponentsInChildren<BeeLevelCold>()) {
      // Vanish marks a tile for destruction, and it may still be found before it is really gone,
      // so it is not counted.
      if (t->GetNode()->IsDestroying()) continue;
      ++left;
      // Touched stays true through shake and fade, while Crumbling already turns false when the
      // shake begins.
      crumbling += t->Touched();
    }
  int layer = -1;
  const BeeLevelRoot* hive = root ? root->GetComponentInChildren<BeeLevelRoot>() : nullptr;
  if (const engine::Node* role = GameMineModel::Ins().MineTrans.Get();
      hive && role && role->ActiveInHierarchy()) {
    const float y = role->GetTransform().Position().y;
    // Layers run from top to bottom, so the first one the player is not clearly below wins, with
    // 1.5 m of tolerance. With layers at heights 20 and 10, a player at 19 is on layer 0 and one
    // at 18 on layer 1. Below them all, layer stays -1 and prints as "-".
    for (size_t i = 0; i < hive->Llist.size(); ++i)
      if (const engine::Node* l = hive->Llist[i].Get(); l && y > l->GetTransform().Position().y - 1.5f) {
        layer = static_cast<int>(i);
        break;
      }
  }
  std::ostringstream out;
  out << "TilesLeft: " << left << "\n"
      << "TilesCrumbling: " << crumbling << "\n"
      << "Layer: " << (layer < 0 ? std::string("-") : std::to_string(layer)) << "\n"
      << "RunnersIn: " << (m.CurrentHaveRoleCount + 1) << "/24";
  return out.str();
}
