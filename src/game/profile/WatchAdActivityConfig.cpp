/*
 * Reads the stage table into a map keyed by Id, where an absent number becomes 0 but a malformed
 * one still stops the load.
 */
#include "game/profile/WatchAdActivityConfig.h"

#include "game/profile/XmlLoader.h"

std::map<std::string, WatchAdActivityConfig> WatchAdActivityConfig::ParseConfig() {
  const XmlLoader xml = XmlLoader::LoadXml(Path);
  std::map<std::string, WatchAdActivityConfig> result;
  for (const pugi::xml_node node : xml.Elements(xml.Root())) {
    WatchAdActivityConfig c;
    c.Id = xml.Text(node, "Id");
    c.NeedCount = xml.OptionalInt(node, "NeedCount", 0);
    c.RoleId = xml.OptionalInt64(node, "RoleId", 0);
    // Left at 0, the stage expires as soon as WatchAdActivity::Scan reaches it with no time
    // elapsed.
    c.TotalTime = xml.OptionalInt64(node, "TotalTime", 0);
    if (xml.Has(node, "Desc")) c.Desc = xml.Text(node, "Desc");
    const std::string id = c.Id;
    xml.AddUnique(result, id, std::move(c), node, "Id");
  }
  return result;
}
