/*
 * Maps layer names to indices and bit masks and keeps the list of tags. Everything reads one
 * static table, which starts with built-in values and is replaced as a whole by Load. Indices and
 * masks looked up before a Load are not updated by it.
 */
#include "engine/core/Layers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {
// The position in names is the layer index; an empty string marks an index without a name.
struct LayerTable {
  std::array<std::string, Layers::kCount> names{};
  std::vector<std::string> tags;
  LayerTable() {
    const char* builtIn[] = {"Default",    "TransparentFX", "Ignore Raycast", "Floor",   "Water", "UI",
                             "Fall",       "Gear",          "BallGear",       "Ignore2", "Wood",  "Ladder",
                             "StaticDoor", "FalseWall",     "MoveFloor",      "Ai"};
    for (size_t i = 0; i < std::size(builtIn); ++i) names[i] = builtIn[i];
    tags = {"Untagged",       "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
            "GameController", "Main",    "Ai",     "GhostPoint", "Point"};
  }
};
LayerTable& Table() {
  static LayerTable t;
  return t;
}
const std::string kEmpty;
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& names = Table().names;
  // Skipping unnamed slots makes a lookup of "" return -1 instead of the first free index. With
  // duplicate names the lowest index wins.
  for (int i = 0; i < kCount; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

int Layers::Require(std::string_view name) {
  int i = NameToLayer(name);
  if (i < 0) throw std::invalid_argument("unknown layer \"" + std::string(name) + "\"");
  return i;
}

const std::string& Layers::LayerToName(int index) {
  if (index < 0 || index >= kCount) return kEmpty;
  return Table().names[index];
}

unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  // With the built-in table, "Default" (0) and "Water" (4) give 1 | 16 = 17. The unsigned 1u lets
  // layer 31 use the top bit.
  for (auto n : names) mask |= 1u << Require(n);
  return mask;
}

const std::vector<std::string>& Layers::Tags() {
  return Table().tags;
}

bool Layers::IsTag(std::string_view tag) {
  for (auto& t : Table().tags)
    if (t == tag) return true;
  return false;
}

void Layers::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open the layer and tag settings");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  // Filled on the side, so an exception below leaves the current table in use. Layer names start
  // blank, but the built-in tags stay unless the file has its own.
  LayerTable t;
  t.names.fill("");
  if (!j.contains("layers") || !j["layers"].is_object())
    throw std::runtime_error(path + ": /layers must be an object of index -> name");
  for (auto& [key, value] : j["layers"].items()) {
    int index = -1;
    try {
      // A key that is not a number throws, leaves index at -1 and is rejected by the range check
      // below.
      index = std::stoi(key);
    } catch (...) {
    }
    if (index < 0 || index >= kCount || !value.is_string())
      throw std::runtime_error(path + ": /layers/" + key + " must map an index 0..31 to a name");
    t.names[index] = value.get<std::string>();
  }
  if (j.contains("tags")) {
    if (!j["tags"].is_array()) throw std::runtime_error(path + ": /tags must be an array of names");
    t.tags.clear();
    for (auto& tag : j["tags"]) t.tags.push_back(tag.get<std::string>());
  }
  Table() = std::move(t);
}

}  // namespace engine
