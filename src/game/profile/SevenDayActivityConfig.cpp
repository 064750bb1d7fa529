/*
 * Reads the total time from the root's own attribute and then one day per child, deriving a day's
 * Type from the attributes present.
 */
#include "game/profile/SevenDayActivityConfig.h"

#include "game/profile/XmlLoader.h"

SevenDayActivityConfig SevenDayActivityConfig::ParseConfig() {
  const XmlLoader xml = XmlLoader::LoadXml(Path);
  SevenDayActivityConfig result;
  result.TotalTime = xml.OptionalInt64(xml.Root(), "Seconds", 0);
  for (const pugi::xml_node node : xml.Elements(xml.Root())) {
    DayActivity d;
    d.Gem = xml.OptionalInt(node, "Gem", 0);
    if (xml.Has(node, "Coin")) {
      d.Coin = xml.RequiredInt(node, "Coin");
      d.Type = 1;
    }
    // Tested after Coin so that 2 overwrites 1; d.Coin keeps its amount.
    if (xml.Has(node, "RoleId")) {  // a look wins over coins
      d.RoleId = xml.Text(node, "RoleId");
      d.Type = 2;
    }
    if (xml.Has(node, "Desc")) d.Desc = xml.Text(node, "Desc");
    // Presence alone counts, whatever the value.
    d.More = xml.Has(node, "More");
    xml.AddUnique(result.Days, xml.Text(node, "Id"), std::move(d), node, "Id");
  }
  return result;
}
