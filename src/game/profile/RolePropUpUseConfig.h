#pragma once
// RolePropUpUseConfig: the price of the next foster level, from "Configs/RolePropUpUseConfig"; Id is the
// current foster level 0..38 as decimal text.
#include <map>
#include <string>

class RolePropUpUseConfig {
 public:
  static constexpr const char* Path = "RolePropUpUseConfig";

  std::string Id;
  int Coin = 0;  // coin price of the next level
  int Gem = 0;   // gem price of the next level

  static std::map<std::string, RolePropUpUseConfig> ParseConfig();
};
