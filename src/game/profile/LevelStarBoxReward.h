#pragma once
// LevelStarBoxReward: the star boxes of one group of levels, from "Configs/LevelStarBoxReward". The group id
// is the play mode of the level map (100..103 race chapters, 200/300/400 the special modes); each child of
// a group is one box that opens when the stars of levels LevelStart..LevelEnd reach Star.
#include <map>
#include <string>
#include <vector>

/// One box of a group.
struct BoxRewardData {
  int Star = 0;  // stars needed to open the box
  int Coin = 0;
  int Gem = 0;
  std::string RoleId;  // appearance id of a look reward; "" when none (no reader uses it)
};

class LevelStarBoxReward {
 public:
  static constexpr const char* Path = "LevelStarBoxReward";

  std::string Id;  // box group id
  int LevelStart = 0;
  int LevelEnd = 0;
  std::vector<BoxRewardData> Data;  // the boxes in document order

  static std::map<std::string, LevelStarBoxReward> ParseConfig();
};
