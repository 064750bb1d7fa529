/*
 * Loads the foster prices as one record per child of the XML root, keyed by Id; both Gem and Coin
 * go through RequiredInt, so neither has a fallback.
 */
#include "game/profile/RolePropUpUseConfig.h"

#include "game/profile/XmlLoader.h"

std::map<std::string, RolePropUpUseConfig> RolePropUpUseConfig::ParseConfig() {
  const XmlLoader xml = XmlLoader::LoadXml(Path);
  std::map<std::string, RolePropUpUseConfig> result;
  for (const pugi::xml_node node : xml.Elements(xml.Root())) {
    RolePropUpUseConfig c;
    c.Id = xml.Text(node, "Id");
    c.Gem = xml.RequiredInt(node, "Gem");
    c.Coin = xml.RequiredInt(node, "Coin");
    const std::string id = c.Id;
    xml.AddUnique(result, id, std::move(c), node, "Id");
  }
  return result;
}
