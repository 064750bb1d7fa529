#pragma once
// LevelRewardConfig: coins, experience and gems paid for winning a level, from "Configs/LevelRewardConfig"
// (attributes "id", "coin" and "exp" required, "gem" optional).
#include <map>
#include <string>

class LevelRewardConfig {
 public:
  static constexpr const char* Path = "LevelRewardConfig";

  std::string Id;  // level id
  int Coin = 0;
  int Exp = 0;
  int Gem = 0;

  static std::map<std::string, LevelRewardConfig> ParseConfig();
};
