#pragma once
// MatchConsole: the match layer's console commands, as plain functions returning the text to print.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class MatchConsole {
 public:
  /// `level N`: the road of one race from the loading screen on, as a card's start takes it without the
  /// strength check (nothing is spent): draws the field of runners for level N, closes the menus as the
  /// card does (main menu, tab bar, map; the splash and title screen too), opens the loading screen whose
  /// action opens the HUD and posts "OnLoadNewMap"; the opening camera move and the countdown follow. Throws
  /// std::invalid_argument for a non-number or a level without a template, std::logic_error when the scene
  /// root has not published the window root yet.
  static std::string Level(const std::string& arg);
  /// `round`: one "Name: value" line per round field of GameModel, then the round clock and the outcome.
  static std::string Round();
  /// Closes what a round start closes: main menu, tab bar, level map, splash and title screen.
  static void CloseMenus(engine::Node& uiRoot);

  /// The round modes above the match layer add their own state to `round` here: each function returns
  /// "Name: value" lines for the level being played (empty when it is not its mode's level).
  using RoundLines = std::function<std::string(int level)>;
  static void AddRoundLines(RoundLines lines);
  /// `race-stats on`: puts the race recorder on the scene root's node; it records every round from its
  /// "go". `race-stats`: the record of the last round as "key=value" lines (see RaceStats.h). Throws
  /// std::invalid_argument for another argument, std::logic_error when nothing records.
  static std::string RaceStats(const std::string& arg);
  /// Whether the recorded round has ended (false when nothing records).
  static bool RaceEnded();
};
