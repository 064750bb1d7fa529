/*
 * Reads one reward record per child of the XML root and hands it to AddUnique, which files it
 * under its id.
 */
#include "game/profile/LevelRewardConfig.h"

#include "game/profile/XmlLoader.h"

std::map<std::string, LevelRewardConfig> LevelRewardConfig::ParseConfig() {
  const XmlLoader xml = XmlLoader::LoadXml(Path);
  std::map<std::string, LevelRewardConfig> result;
  for (const pugi::xml_node node : xml.Elements(xml.Root())) {
    LevelRewardConfig c;
    c.Id = xml.Text(node, "id");
    c.Coin = xml.RequiredInt(node, "coin");
    c.Gem = xml.OptionalInt(node, "gem", 0);
    c.Exp = xml.RequiredInt(node, "exp");
    // A separate copy, since moving c may empty c.Id.
    const std::string id = c.Id;
    xml.AddUnique(result, id, std::move(c), node, "id");
  }
  return result;
}
