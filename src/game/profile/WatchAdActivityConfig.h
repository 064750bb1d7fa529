#pragma once
// WatchAdActivityConfig: one stage of the watch-advert activity, from "Configs/WatchAdActivityConfig".
// RoleId is the appearance id of the stage's look as a number. It is 64-bit: appearance ids of role
// families 3..8 (e.g. 3000001001) do not fit 32 bits. Its decimal text is the "HadSkinKey" suffix.
#include <cstdint>
#include <map>
#include <string>

class WatchAdActivityConfig {
 public:
  static constexpr const char* Path = "WatchAdActivityConfig";

  std::string Id;         // stage index "0".."3"
  int NeedCount = 0;      // adverts to watch
  int64_t RoleId = 0;     // appearance id of the reward
  int64_t TotalTime = 0;  // seconds the stage stays open
  std::string Desc;       // localisation key of the stage label

  static std::map<std::string, WatchAdActivityConfig> ParseConfig();
};
