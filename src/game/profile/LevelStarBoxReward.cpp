/*
 * Reads a two-level table: each child of the root becomes a group, and each child of that becomes
 * a box appended to the group's Data before the group is filed under its Id.
 */
#include "game/profile/LevelStarBoxReward.h"

#include "game/profile/XmlLoader.h"

std::map<std::string, LevelStarBoxReward> LevelStarBoxReward::ParseConfig() {
  const XmlLoader xml = XmlLoader::LoadXml(Path);
  std::map<std::string, LevelStarBoxReward> result;
  for (const pugi::xml_node node : xml.Elements(xml.Root())) {
    LevelStarBoxReward c;
    c.Id = xml.Text(node, "Id");
    c.LevelStart = xml.RequiredInt(node, "LevelStart");
    c.LevelEnd = xml.RequiredInt(node, "LevelEnd");
    for (const pugi::xml_node box : xml.Elements(node)) {
      BoxRewardData d;
      d.Star = xml.OptionalInt(box, "Star", 0);
      d.Coin = xml.OptionalInt(box, "Coin", 0);
      d.Gem = xml.OptionalInt(box, "Gem", 0);
      // A box without RoleId keeps the empty string.
      if (xml.Has(box, "RoleId")) d.RoleId = xml.Text(box, "RoleId");
      c.Data.push_back(std::move(d));
    }
    const std::string id = c.Id;
    xml.AddUnique(result, id, std::move(c), node, "Id");
  }
  return result;
}
