#pragma once
// RolePropConfig: one role family (1..8) with its base properties and every look, skin and colour the shop
// sells for it, from "Configs/RolePropConfig".
//
// AllSkins: look index (role id mod 1000 as decimal text, "0" for role 1000) -> skin id ("001") -> SkinData.
// The appearance id of a skin is text(family * 1000 + look index) + skin id (+ colour id when the skin has
// colours), e.g. "1000001001".
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <pugixml.hpp>

class XmlLoader;

/// A skin of a look, or a colour of a skin.
struct SkinData {
  SkinData() = default;
  SkinData(std::string id, std::string name, std::string price, std::string type, std::string desc,
           bool isSkin)
      : Id(std::move(id)),
        Name(std::move(name)),
        Price(std::move(price)),
        Type(std::move(type)),
        Desc(std::move(desc)),
        IsSkin(isSkin) {}

  std::string Id;       // 3-digit skin or colour id
  std::string Name;     // localisation key of the name
  std::string Price;    // decimal integer as text
  std::string Type;     // "0" bought with coins, anything else with gems
  std::string Desc;     // localisation key of the description ("" when none)
  bool IsSkin = false;  // false: the entry sells the role itself; true: a skin of a role owned first
  /// colour id -> colour; null when the skin has no colours. Shared and never modified after loading.
  std::shared_ptr<const std::map<std::string, SkinData>> Colors;
};

class RolePropConfig {
 public:
  static constexpr const char* Path = "RolePropConfig";

  std::string Id;    // role family "1".."8"
  std::string Name;  // localisation key of the family's name
  float Speed = 0;
  float Jump = 0;
  float Mass = 0;
  float ControlTime = 0;  // seconds a knocked runner stays down
  float GroundTime = 0;
  std::map<std::string, std::map<std::string, SkinData>> AllSkins;

  static std::map<std::string, RolePropConfig> ParseConfig();
  /// Reads the "Skins" element `skins` into `rpc.AllSkins`.
  static void ParseSkin(RolePropConfig& rpc, pugi::xml_node skins, const XmlLoader& xml);
};
