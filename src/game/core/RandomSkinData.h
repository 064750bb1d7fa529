#pragma once
// RandomSkinData: the look drawn for one computer runner of a round (role, skin and colour).
#include <string>

struct RandomSkinData {
  int RoleId = 1000;  // role family * 1000 + variant, e.g. 1000, 1002, 4000
  std::string SkinId = "001";
  std::string ColorId = "001";  // "" when the skin has no colour variants

  bool operator==(const RandomSkinData&) const = default;
};
