#pragma once
// FloorRoundConsole: what `round` adds for the memory and hive-fall rounds, one "Name: value" line each.
//   memory: SubRound (1-10 of 10), Phase (choosing / answer / waiting / over), Target (the answer picture,
//           "hidden" while the screen is dark), CorrectTiles, TilesLeft, RunnersIn
//   hive:   TilesLeft, TilesCrumbling, Layer (the player's, 0 = top), RunnersIn
#include <string>

class FloorRoundConsole {
 public:
  static std::string MemoryLines(int level);
  static std::string HiveLines(int level);
};
