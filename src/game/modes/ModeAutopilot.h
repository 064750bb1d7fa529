#pragma once
// ModeAutopilot: the player's autopilot in the memory and hive-fall rounds (`autoplay on`). It rides on the
// player's runner node, added on first use, so what it remembers lives as long as that runner.
//  - Memory: while the tiles flash it stays near the middle of the grid and remembers every picture it saw;
//    once the screen shows the answer it walks to the nearest tile it saw showing it (else to one it never
//    saw, else to the nearest).
//  - Hive-fall: it reads the tiles around it (intact, crumbling, gone, and the layers below) and keeps
//    stepping onto the intact neighbour with the most room around it, floor below it and nobody near, waiting
//    on each tile while it holds; it jumps a short hole to reach more floor of its layer, steers for the best
//    tile it can reach while it drops, and when its own layer is down to a patch of a tile or two it drops on
//    purpose, over the best place of the layer below.
// Other levels go to the autopilot installed before it (the race one).
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/modes/HiveMap.h"

class GameRoleContorll;
class SpecialLevelChild;
class BeeLevelCold;

class ModeAutopilot : public engine::Component {
 public:
  /// Installs itself in front of the autopilot already installed (once per process).
  static void Install();

  /// World input (h, v): the runner moves by (-h, 0, -v).
  engine::Vec2 SteerMemory(GameRoleContorll& runner);
  /// Sets `jump` when it wants to jump a gap.
  engine::Vec2 SteerHive(GameRoleContorll& runner, bool& jump);

  /// Pictures seen per tile index in the current sub-round.
  const std::map<int, int>& Remembered() const { return seen_; }
  const SpecialLevelChild* MemoryTarget() const { return memoryTarget_.Get(); }

 private:
  void Remember();
  SpecialLevelChild* ChooseMemoryTile(const engine::Vec3& from, int answer, const SpecialLevelChild* avoid);
  SpecialLevelChild* ChooseWaitingTile(const engine::Vec3& from);
  BeeLevelCold* ChooseHiveTile(const GameRoleContorll& runner);
  BeeLevelCold* TileUnder(const engine::Vec3& at) const;
  const std::vector<BeeLevelCold*>& HiveTiles();

  std::vector<engine::Handle<SpecialLevelChild>> tiles_;
  std::map<int, int> seen_;
  int round_ = -1;
  engine::Handle<SpecialLevelChild> memoryTarget_;
  engine::Handle<BeeLevelCold> hiveTarget_;
  engine::Handle<BeeLevelCold> blocked_;                 // the last hive tile it could not get to
  std::vector<engine::Handle<BeeLevelCold>> hiveTiles_;  // the hive as built
  std::vector<BeeLevelCold*> liveTiles_;                 // the tiles still shown, and their places in it
  std::vector<int> liveIndex_;
  std::vector<engine::Vec3> liveAt_;
  bool tilesFresh_ = false;  // liveTiles_ (and where they are) gathered in this SteerHive
  HiveMap hive_;
  // Reused by each decision.
  std::vector<HiveMap::Tile> lookTiles_;
  std::vector<engine::Vec3> others_;
  std::vector<const HiveMap::Cell*> near_;
  std::optional<engine::Vec3> dropTo_;  // where it walks off its layer, when it chose to drop
  std::optional<engine::Vec3> jumpAt_;  // where it jumps the gap on the way to the chosen tile
  float hiveRethink_ = 0.0f;            // seconds until it looks again, after finding nothing to go to
  float rethink_ = 0.0f;
  engine::Handle<SpecialLevelChild> waitTile_;
  float progressClock_ = 0.0f;  // seconds since the last progress check on the way to the chosen tile
  float progressFrom_ = 0.0f;   // the distance to it at that check
};
