/*
 * Loads the role table with its nested skins. ParseConfig reads one role per child of the root,
 * picks up the number elements by name and hands a Skins element to ParseSkin, which fills the
 * role's AllSkins in place through three levels: look, skin and colour. Ids must be unique within
 * their parent at each level.
 */
#include "game/profile/RolePropConfig.h"

#include <cstring>

#include "game/profile/XmlLoader.h"

std::map<std::string, RolePropConfig> RolePropConfig::ParseConfig() {
  const XmlLoader xml = XmlLoader::LoadXml(Path);
  std::map<std::string, RolePropConfig> result;
  for (const pugi::xml_node node : xml.Elements(xml.Root())) {
    RolePropConfig c;
    // Read before the children, because ParseSkin puts rpc.Id into its duplicate message.
    c.Id = xml.Text(node, "id");
    c.Name = xml.Text(node, "name");
    // Property elements are matched by name; unknown names are left for other readers and ignored here.
    for (const pugi::xml_node child : xml.Elements(node)) {
      // An absent property keeps its 0 default, and one given twice ends with the later value.
      const char* name = child.name();
      if (std::strcmp(name, "Speed") == 0) {
        c.Speed = xml.ElementFloat(child);
      } else if (std::strcmp(name, "Jump") == 0) {
        c.Jump = xml.ElementFloat(child);
      } else if (std::strcmp(name, "Mass") == 0) {
        c.Mass = xml.ElementFloat(child);
      } else if (std::strcmp(name, "ControlTime") == 0) {
        c.ControlTime = xml.ElementFloat(child);
      } else if (std::strcmp(name, "GroundTime") == 0) {
        c.GroundTime = xml.ElementFloat(child);
      } else if (std::strcmp(name, "Skins") == 0) {
        ParseSkin(c, child, xml);
      }
    }
    const std::string id = c.Id;
    xml.AddUnique(result, id, std::move(c), node, "id");
  }
  return result;
}

void RolePropConfig::ParseSkin(RolePropConfig& rpc, pugi::xml_node skins, const XmlLoader& xml) {
  for (const pugi::xml_node look : xml.Elements(skins)) {
    const std::string lookId = xml.Text(look, "id");
    // emplace keeps an existing entry and reports false, which marks the repeated look.
    auto [slot, added] = rpc.AllSkins.emplace(lookId, std::map<std::string, SkinData>{});
    if (!added) xml.Fail(look, "id", "duplicate look index \"" + lookId + "\" in role " + rpc.Id);
    std::map<std::string, SkinData>& lookSkins = slot->second;
    for (const pugi::xml_node skin : xml.Elements(look)) {
      const std::string desc = xml.Has(skin, "desc") ? xml.Text(skin, "desc") : std::string();
      const bool isSkin = xml.Has(skin, "isSkin");  // presence alone marks a skin, whatever the value
      SkinData data(xml.Text(skin, "id"), xml.Text(skin, "name"), xml.Text(skin, "price"),
                    xml.Has(skin, "type") ? xml.Text(skin, "type") : std::string("0"), desc, isSkin);
      const std::vector<pugi::xml_node> colours = xml.Elements(skin);
      if (!colours.empty()) {
        // Filled while still mutable, then handed over as a pointer to const; a skin without
        // colours keeps the null pointer.
        auto colourMap = std::make_shared<std::map<std::string, SkinData>>();
        for (const pugi::xml_node colour : colours) {
          // A colour has its own price and type but takes desc and isSkin from the skin around it.
          SkinData c(xml.Text(colour, "id"), xml.Text(colour, "name"), xml.Text(colour, "price"),
                     xml.Has(colour, "type") ? xml.Text(colour, "type") : std::string("0"), desc, isSkin);
          const std::string colourId = c.Id;
          xml.AddUnique(*colourMap, colourId, std::move(c), colour, "id");
        }
        data.Colors = std::move(colourMap);
      }
      const std::string skinId = data.Id;
      xml.AddUnique(lookSkins, skinId, std::move(data), skin, "id");
    }
  }
}
