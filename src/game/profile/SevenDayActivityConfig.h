#pragma once
// SevenDayActivityConfig: the seven login-day rewards, from "Configs/SevenDayActivityConfig".
#include <cstdint>
#include <map>
#include <string>

/// One day's reward. Type 0 gems, 1 coins, 2 a look (RoleId is its appearance id).
struct DayActivity {
  int Gem = 0;
  int Coin = 0;
  std::string RoleId;
  int Type = 0;
  bool More = false;  // the larger reward icon
  std::string Desc;   // localisation key of the look's description
};

class SevenDayActivityConfig {
 public:
  static constexpr const char* Path = "SevenDayActivityConfig";

  int64_t TotalTime = 0;                    // root attribute "Seconds" (no reader uses it)
  std::map<std::string, DayActivity> Days;  // day index "0".."6"

  static SevenDayActivityConfig ParseConfig();
};
