#pragma once
// GhostConsole: the ghost-chase part of the console's `round` report, one "Name: value" line each: how the
// round stands for the player (GhostOutcome, GhostPlacing), the runners still in, the survival clock and
// one line per ghost (its hunt state, speed, catches and quarry). Empty outside the ghost-chase levels.
#include <string>

class GhostConsole {
 public:
  static std::string Round();
};
