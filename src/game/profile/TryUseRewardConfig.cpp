/*
 * Builds one record per child element of the table's root and keys it by its Id. A missing or
 * malformed number stops the load, while a missing text attribute is stored as "".
 */
#include "game/profile/TryUseRewardConfig.h"

#include "game/profile/XmlLoader.h"

std::map<std::string, TryUseRewardConfig> TryUseRewardConfig::ParseConfig() {
  const XmlLoader xml = XmlLoader::LoadXml(Path);
  std::map<std::string, TryUseRewardConfig> result;
  for (const pugi::xml_node node : xml.Elements(xml.Root())) {
    TryUseRewardConfig c;
    c.Id = xml.Text(node, "Id");
    c.Count = xml.RequiredInt(node, "Count");
    c.Reward = xml.RequiredInt64(node, "Reward");
    c.Try = xml.RequiredInt64(node, "Try");
    c.DescName = xml.Text(node, "DescName");
    c.Desc = xml.Text(node, "Desc");
    c.Icon = xml.Text(node, "Icon");
    // Copied out first: c is moved from in the call that also needs its id.
    const std::string id = c.Id;
    xml.AddUnique(result, id, std::move(c), node, "Id");
  }
  return result;
}
