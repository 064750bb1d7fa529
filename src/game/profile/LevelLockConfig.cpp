/*
 * Builds the table of level locks, keyed by Id, from the children of the XML root; an absent
 * number becomes 0.
 */
#include "game/profile/LevelLockConfig.h"

#include "game/profile/XmlLoader.h"

std::map<std::string, LevelLockConfig> LevelLockConfig::ParseConfig() {
  const XmlLoader xml = XmlLoader::LoadXml(Path);
  std::map<std::string, LevelLockConfig> result;
  for (const pugi::xml_node node : xml.Elements(xml.Root())) {
    LevelLockConfig c;
    c.Id = xml.Text(node, "Id");
    c.NeedStar = xml.OptionalInt(node, "NeedStar", 0);
    c.NeedLv = xml.OptionalInt(node, "NeedLv", 0);
    c.CalStart = xml.OptionalInt(node, "CalStart", 0);
    c.CalEnd = xml.OptionalInt(node, "CalEnd", 0);
    // The key is copied first, because c is moved from in the same call.
    const std::string id = c.Id;
    xml.AddUnique(result, id, std::move(c), node, "Id");
  }
  return result;
}
