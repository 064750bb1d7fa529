#pragma once
// TryUseRewardConfig: a try-out offer shown before a round, from "Configs/TryUseRewardConfig". Reward and
// Try are appearance ids as numbers, 64-bit so that looks of every role family fit (see
// WatchAdActivityConfig).
#include <cstdint>
#include <map>
#include <string>

class TryUseRewardConfig {
 public:
  static constexpr const char* Path = "TryUseRewardConfig";

  std::string Id;        // offer index "0", "1", ... consecutive
  int Count = 0;         // adverts needed to keep the look
  int64_t Reward = 0;    // appearance id shown and tested for ownership
  int64_t Try = 0;       // appearance id worn for the round and granted after Count adverts
  std::string DescName;  // localisation key of the property title
  std::string Desc;      // localisation key of the description; the two characters "\n" mean a line break
  std::string Icon;      // sprite name in the atlas "Atlas/popWindow"

  static std::map<std::string, TryUseRewardConfig> ParseConfig();
};
