#pragma once
// LevelLockConfig: what a locked level needs before it opens, from "Configs/LevelLockConfig".
// The level map sums the stars of levels CalStart..CalEnd (inclusive) and compares with NeedStar; the
// player's level is compared with NeedLv.
#include <map>
#include <string>

class LevelLockConfig {
 public:
  static constexpr const char* Path = "LevelLockConfig";

  std::string Id;    // level id of the locked level
  int NeedStar = 0;  // stars needed
  int NeedLv = 0;    // player level needed
  int CalStart = 0;  // first level whose stars count
  int CalEnd = 0;    // last level whose stars count (inclusive)

  /// Reads the table anew. Throws ConfigLoadError on any fault (see XmlLoader).
  static std::map<std::string, LevelLockConfig> ParseConfig();
};
